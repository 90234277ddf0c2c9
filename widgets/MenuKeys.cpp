#include "widgets/MenuKeys.h"

namespace MenuKeys {

Key of(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys of the keypad come with the keypad modifier; they work as the others.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Menu && held == Qt::NoModifier)
        return Key::MenuKey;
    if (key == Qt::Key_F10 && held == Qt::ShiftModifier)
        return Key::ShiftF10;
    return Key::None;
}

} // namespace MenuKeys
