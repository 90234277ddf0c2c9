#pragma once

#include <QString>

#include <exception>

class MessageBox;
class QWidget;

// The standard error report: a box with the application's title, the error icon, the message
// (with a full stop appended when its last character sorts after the full stop) and one OK button.
namespace ErrorReport {

QString withFullStop(const QString& message);
void show(MessageBox& messages, QWidget* parent, const QString& message);

// Runs an event handler; an error that escapes it is shown and the program goes on.
template <typename Handler>
void guarded(MessageBox& messages, QWidget* parent, Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        show(messages, parent, QString::fromUtf8(error.what()));
    }
}

} // namespace ErrorReport
