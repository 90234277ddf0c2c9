#pragma once

#include <QString>

class QWidget;

// Modal message boxes. The program hands Qt's boxes to the controls that ask or tell; tests hand
// in boxes answered in advance, so that no test waits for a click.
class MessageBox {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { NoButton = 0, Ok = 1, Yes = 2, No = 4 };

    virtual ~MessageBox() = default;

    // Shows the box and returns the button that closed it.
    virtual Button show(QWidget* parent, const QString& title, const QString& text, Icon icon,
                        int buttons, Button defaultButton) = 0;
};

// Qt's message box with the buttons' English captions.
class DesktopMessageBox : public MessageBox {
public:
    Button show(QWidget* parent, const QString& title, const QString& text, Icon icon, int buttons,
                Button defaultButton) override;
};
