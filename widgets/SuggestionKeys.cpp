/*
 * Maps key presses to row commands, ignoring the keypad modifier, and keeps focus moves within the
 * row's ends.
 */
#include "widgets/SuggestionKeys.h"

#include <algorithm>

namespace SuggestionKeys {

namespace {

// Arrow keys of the keypad come with the keypad modifier; they work as the others.
bool plain(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

Command inWordBox(int key, Qt::KeyboardModifiers modifiers, int shown)
{
    // Down with 3 words shown enters the row; with 0 shown it does nothing.
    return key == Qt::Key_Down && plain(modifiers) && shown > 0 ? Command::EnterRow : Command::None;
}

Command onWord(int key, Qt::KeyboardModifiers modifiers)
{
    // Any held modifier, such as Shift or Ctrl, leaves the key to its usual meaning.
    if (!plain(modifiers))
        return Command::None;
    switch (key) {
    case Qt::Key_Left:
        return Command::Previous;
    case Qt::Key_Right:
        return Command::Next;
    case Qt::Key_Up:
        return Command::RowAbove;
    case Qt::Key_Escape:
        return Command::Leave;
    case Qt::Key_Down:
        return Command::RowBelow;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Command::Choose;
    default:
        return Command::None;
    }
}

int moveTarget(Command move, int current, int count)
{
    const int step = move == Command::Next ? 1 : move == Command::Previous ? -1 : 0;
    // Next from 2 of 3 stays at 2, Previous from 0 stays at 0, and with no words the result is 0.
    return std::clamp(current + step, 0, std::max(count - 1, 0));
}

} // namespace SuggestionKeys
