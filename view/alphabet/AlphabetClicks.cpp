#include "view/alphabet/AlphabetClicks.h"

void AlphabetClicks::moved(int button)
{
    m_over = button;
}

void AlphabetClicks::left()
{
    m_over = -1;
}

void AlphabetClicks::pressed(Qt::MouseButton mouseButton, int button)
{
    m_over = button;
    if (mouseButton == Qt::LeftButton)
        m_down = button;
}

std::optional<int> AlphabetClicks::released(Qt::MouseButton mouseButton, int button)
{
    m_over = button;
    if (mouseButton != Qt::LeftButton || !m_down)
        return std::nullopt;
    const int down = *m_down;
    m_down.reset();
    if (down < 0 || down != button)
        return std::nullopt;
    return button;
}

void AlphabetClicks::reset()
{
    m_over = -1;
    m_down.reset();
}

AlphabetClicks::Look AlphabetClicks::look(int button) const
{
    if (button < 0 || button != m_over)
        return Look::Normal;
    // While the left button is held, the button it went down on holds the mouse: no other one
    // looks hot, and that one looks pressed only while the pointer is over it.
    if (m_down)
        return *m_down == button ? Look::Pressed : Look::Normal;
    return Look::Hot;
}
