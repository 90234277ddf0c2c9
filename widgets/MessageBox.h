#pragma once

#include <QList>
#include <QString>

class QWidget;

// Modal message boxes. Tests answer them in advance with setNextAnswer, so no test waits for a
// click, and read what was shown with lastShown.
class MessageBox {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { NoButton = 0, Ok = 1, Yes = 2, No = 4 };

    struct Shown {
        QString title;
        QString text;
        Icon icon = Icon::None;
        int buttons = NoButton;
    };

    // Shows the box and returns the button that closed it.
    static Button show(QWidget* parent, const QString& title, const QString& text, Icon icon,
                       int buttons, Button defaultButton);

    // The next box closes at once with this answer instead of waiting for the user.
    static void setNextAnswer(Button answer);
    // Every box closes at once with this answer until NoButton is given.
    static void setStandingAnswer(Button answer);
    // The boxes shown since the program started, oldest first.
    static const QList<Shown>& history();
    static const Shown& lastShown();
    static int shownCount();
};
