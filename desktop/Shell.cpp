#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

Shell* installedShell = nullptr;

} // namespace

Shell& Shell::current()
{
    static DesktopShell desktop;
    return installedShell ? *installedShell : desktop;
}

void Shell::setCurrent(Shell* shell)
{
    installedShell = shell;
}

void DesktopShell::open(const QString& target)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile));
}
