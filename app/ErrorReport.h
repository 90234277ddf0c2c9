#pragma once

#include <QString>

class QWidget;

// The standard error report: a box with the application's title, the error icon, the message
// (with a full stop appended when its last character sorts after the full stop) and one OK button.
namespace ErrorReport {

QString withFullStop(const QString& message);
void show(QWidget* parent, const QString& message);

} // namespace ErrorReport
