/*
 * Builds the standard error box's title and text, and shows the box through the given MessageBox.
 */
#include "widgets/ErrorReport.h"

#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ErrorReport {

QString withFullStop(const QString& message)
{
    // "Disk full" gains a stop; a message ending in '.', '!' or ')' sorts no higher and is left as
    // it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void show(MessageBox& messages, QWidget* parent, const QString& message)
{
    // The title is the executable's file name without its last extension.
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    messages.show(parent, title, withFullStop(message), MessageBox::Icon::Error, MessageBox::Ok,
                  MessageBox::Ok);
}

} // namespace ErrorReport
