/*
 * Maps a key and its modifiers to a chooser command, which depends on whether the popup is open,
 * and works out the index that a move command lands on, clamped to the list.
 */
#include "view/chooser/ChooserKeys.h"

#include <algorithm>

namespace ChooserKeys {

Command commandFor(int key, Qt::KeyboardModifiers modifiers, bool open)
{
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_F4:
        // Alt+F4 maps to no command; F4 alone opens the popup, or closes it with accept.
        if (alt)
            return Command::None;
        return open ? Command::CloseAccept : Command::Open;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt with an arrow key opens or accepts the same way F4 does.
        if (alt)
            return open ? Command::CloseAccept : Command::Open;
        return key == Qt::Key_Up ? Command::MoveUp : Command::MoveDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::Enter;
    case Qt::Key_Escape:
        return open ? Command::CloseCancel : Command::None;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Command::FocusNext;
    case Qt::Key_PageUp:
        return Command::MovePageUp;
    case Qt::Key_PageDown:
        return Command::MovePageDown;
    case Qt::Key_Home:
        // Home and End move the highlight when the popup is closed or Ctrl is held; otherwise they
        // only place the caret in the open popup's text.
        return !open || ctrl ? Command::MoveFirst : Command::CaretHome;
    case Qt::Key_End:
        return !open || ctrl ? Command::MoveLast : Command::CaretEnd;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return Command::GrowSelection;
    default:
        return Command::None;
    }
}

bool isMove(Command command)
{
    switch (command) {
    case Command::MoveUp:
    case Command::MoveDown:
    case Command::MovePageUp:
    case Command::MovePageDown:
    case Command::MoveFirst:
    case Command::MoveLast:
        return true;
    default:
        return false;
    }
}

int moveTarget(Command move, int current, int count, int pageRows)
{
    if (count <= 0)
        return -1;
    const int last = count - 1;
    // A page move goes one row further than the page: with pageRows 10, PageDown from row 5 lands
    // on 16.
    const int page = pageRows + 1;
    if (current < 0) {
        // Nothing highlighted: every move starts from the first node; End goes to the last.
        switch (move) {
        case Command::MovePageDown:
            return std::min(page, last);
        case Command::MoveLast:
            return last;
        default:
            return 0;
        }
    }
    int target = current;
    switch (move) {
    case Command::MoveUp:
        target = current - 1;
        break;
    case Command::MoveDown:
        target = current + 1;
        break;
    case Command::MovePageUp:
        target = current - page;
        break;
    case Command::MovePageDown:
        target = current + page;
        break;
    case Command::MoveFirst:
        target = 0;
        break;
    case Command::MoveLast:
        target = last;
        break;
    default:
        return -1;
    }
    target = std::clamp(target, 0, last);
    // Clamping keeps the target in [0, count - 1]; a move that clamps back onto the current index,
    // such as Up on 0, gives -1.
    return target == current ? -1 : target;
}

} // namespace ChooserKeys
