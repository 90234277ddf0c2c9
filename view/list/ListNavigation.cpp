/*
 * Translates keys and scroll-bar thumb positions into ListAction values. The thumb has five
 * positions, 0 to 4. thumbPosition uses only 0, 2 and 4 (start, middle, end), so a drag released
 * at 1 or 3 means a page step.
 */
#include "view/list/ListNavigation.h"

#include "widgets/MenuKeys.h"

namespace ListNavigation {

ListAction actionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl held, Up and PageUp go to the window's top row, and Down and PageDown go to its
    // bottom row. Ctrl with Left or Right does nothing. Home, End and Escape ignore Ctrl.
    const bool control = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        return control ? ListAction::TopShown : ListAction::Prior;
    case Qt::Key_Left:
        return control ? ListAction::None : ListAction::Prior;
    case Qt::Key_Down:
        return control ? ListAction::BottomShown : ListAction::Next;
    case Qt::Key_Right:
        return control ? ListAction::None : ListAction::Next;
    case Qt::Key_PageUp:
        return control ? ListAction::TopShown : ListAction::PageUp;
    case Qt::Key_PageDown:
        return control ? ListAction::BottomShown : ListAction::PageDown;
    case Qt::Key_Home:
        return ListAction::First;
    case Qt::Key_End:
        return ListAction::Last;
    case Qt::Key_Escape:
        return ListAction::Cancel;
    default:
        return ListAction::None;
    }
}

bool takesKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Every other key is taken, even one that maps to None, so it stops at the list.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab &&
           MenuKeys::of(key, modifiers) == MenuKeys::Key::None;
}

int thumbPosition(bool atStart, bool atEnd)
{
    // The start wins when both flags are set, as for a result that is at both ends at once.
    if (atStart)
        return 0;
    return atEnd ? 4 : 2;
}

ListAction actionForThumbRelease(int position)
{
    // A release at 2, the middle, or at any other value does nothing.
    switch (position) {
    case 0:
        return ListAction::First;
    case 1:
        return ListAction::PageUp;
    case 3:
        return ListAction::PageDown;
    case 4:
        return ListAction::Last;
    default:
        return ListAction::None;
    }
}

} // namespace ListNavigation
