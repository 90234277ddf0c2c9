#pragma once

#include <Qt>

// The keys that ask the focused control for its menu: the menu key, and Shift+F10 as on every
// desktop. The window system turns the menu key into a menu request by itself, Shift+F10 not.
namespace MenuKeys {

enum class Key { None, MenuKey, ShiftF10 };

Key of(int key, Qt::KeyboardModifiers modifiers);

} // namespace MenuKeys
