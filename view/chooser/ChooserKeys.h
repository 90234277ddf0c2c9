#pragma once

#include <Qt>

// The chooser's key table: what a key does, closed and open, and where a move lands.
namespace ChooserKeys {

enum class Command {
    None,
    Open,
    CloseAccept,
    CloseCancel,
    // Closed: complete to the highlighted node. Open: close with accept, then complete.
    Enter,
    // Tab and Shift+Tab: close with accept when open; the focus moves on either way.
    FocusNext,
    MoveUp,
    MoveDown,
    MovePageUp,
    MovePageDown,
    MoveFirst,
    MoveLast,
    CaretHome,
    CaretEnd,
    GrowSelection,
};

Command commandFor(int key, Qt::KeyboardModifiers modifiers, bool open);

bool isMove(Command command);

// The index that a move lands on in a list of `count` entries, from `current` (-1 for none), a
// page being `pageRows` rows; -1 when the move changes nothing.
int moveTarget(Command move, int current, int count, int pageRows);

} // namespace ChooserKeys
