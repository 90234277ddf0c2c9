/*
 * Hands a target to the desktop's handler, reading bare text as a local file.
 */
#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopShell::open(const QString& target)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile));
}
