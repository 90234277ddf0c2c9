#pragma once

#include <Qt>

// The keys of the row of suggested words: how the focus comes from the word box into the row,
// moves between its words and goes back, and which keys choose a word. Tab and Shift+Tab are not
// here: they follow the window's focus chain, in which the words come right after the word box.
namespace SuggestionKeys {

enum class Command {
    // The key does what it does without the row.
    None,
    // From the word box to the first word.
    EnterRow,
    Previous,
    Next,
    // From a word back to the word box.
    Leave,
    // From a word to the row above it (the word box above the first row), or below it (the
    // focus stays where there is none).
    RowAbove,
    RowBelow,
    Choose,
};

// A key in the word box while `shown` words are offered: Down enters the row when there is one.
Command inWordBox(int key, Qt::KeyboardModifiers modifiers, int shown);
// A key on a word of the row; the row takes all plain arrow keys.
Command onWord(int key, Qt::KeyboardModifiers modifiers);
// The word that Previous or Next lands on from `current` among `count`; it stays at either end.
int moveTarget(Command move, int current, int count);

} // namespace SuggestionKeys
