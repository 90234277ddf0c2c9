#pragma once

#include <Qt>

#include <optional>

// The mouse on the alphabet bar's buttons, without a widget: which button looks hot or pressed,
// and when a press and a release make a click. Buttons are given by their position in the bar,
// -1 for a point on none.
class AlphabetClicks {
public:
    enum class Look { Normal, Hot, Pressed };

    // The pointer is over a button now (or over none).
    void moved(int button);
    // The pointer left the bar.
    void left();
    // A double-click's second press comes here too, so that it makes a second click.
    void pressed(Qt::MouseButton mouseButton, int button);
    // The button clicked: the left button went down and came up on the same one.
    std::optional<int> released(Qt::MouseButton mouseButton, int button);
    // The buttons were made anew: nothing that was known of the old ones holds.
    void reset();

    Look look(int button) const;

private:
    int m_over = -1;
    // Set while the left button is held, to the button it went down on (-1 for none).
    std::optional<int> m_down;
};
