#pragma once

#include <Qt>

// What a key or a scroll bar action does to the current row of the result list.
enum class ListAction {
    None,
    Prior,    // previous row; drops an unchanged blank new row instead
    Next,     // next row; appends a blank new row at the end when changes are accepted
    NextOnly, // next row, never appends
    PageUp,   // up by the rows shown
    PageDown, // down by the rows shown
    First,
    Last,
    TopShown,    // the top row of the window becomes current
    BottomShown, // the bottom row of the window becomes current
    Cancel,      // drops a pending change or blank new row, asking first for a change
};

namespace ListNavigation {

// The list's key table; keys it does not take (Tab) and keys without effect give None.
ListAction actionForKey(int key, Qt::KeyboardModifiers modifiers);

// Whether the list takes the key, so that it does not travel on to the window: all but the focus
// keys and the menu keys.
bool takesKey(int key, Qt::KeyboardModifiers modifiers);

// The scroll bar thumb (0 to 4) for the result's at-start and at-end flags.
int thumbPosition(bool atStart, bool atEnd);

// What releasing the dragged thumb at a position does.
ListAction actionForThumbRelease(int position);

} // namespace ListNavigation
