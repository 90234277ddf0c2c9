/*
 * Shows a Qt message box built from the interface's icon, button flags and default button, and
 * maps the clicked button back to its flag.
 */
#include "widgets/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace {

QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Error:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    // None, like any value outside the enum, ends as no icon.
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBox::Button DesktopMessageBox::show(QWidget* parent, const QString& title,
                                           const QString& text, Icon icon, int buttons,
                                           Button defaultButton)
{
    // The box starts with no buttons, so only those asked for are added below.
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    std::map<QAbstractButton*, Button> answers;
    const struct {
        Button button;
        const char* caption;
        QMessageBox::ButtonRole role;
    } captions[] = {{Ok, "OK", QMessageBox::AcceptRole},
                    {Yes, "&Yes", QMessageBox::YesRole},
                    {No, "&No", QMessageBox::NoRole}};
    for (const auto& entry : captions) {
        // Buttons are bit flags: Yes | No = 6 adds Yes and No but not OK.
        if (!(buttons & entry.button))
            continue;
        QPushButton* button = box.addButton(QString::fromLatin1(entry.caption), entry.role);
        // Each added Qt button is recorded with its flag, to turn the click back into an answer.
        answers[button] = entry.button;
        // A default that is not among the buttons asked for leaves the box without a default
        // button.
        if (entry.button == defaultButton)
            box.setDefaultButton(button);
    }
    box.exec();
    const auto found = answers.find(box.clickedButton());
    // A close that clicked none of the added buttons answers the default.
    return found != answers.end() ? found->second : defaultButton;
}
