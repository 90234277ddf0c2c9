#pragma once

#include <QString>

#include <functional>

class ChooserTree;

// Completion of typed characters to the first caption that begins with them. Only the ASCII
// letters a-z and A-Z are folded; every other character, the Turkish letters included, must be
// equal as it is.
namespace ChooserCompletion {

bool captionStartsWith(const QString& caption, const QString& prefix);

// What the caption becomes with the selection [selectionStart, selectionEnd) replaced by typed.
QString searchText(const QString& caption, int selectionStart, int selectionEnd,
                   const QString& typed);

// The first node that can be chosen and begins with the text, testing `start` first and going on
// in depth-first order, wrapping round, until `start` comes again; -1 when none matches.
int findMatch(const ChooserTree& tree, int start, const QString& text,
              const std::function<bool(int)>& canChoose);

} // namespace ChooserCompletion
