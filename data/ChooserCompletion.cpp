/*
 * Supports type-ahead in the dictionary chooser. searchText shows how the caption would read once
 * the typed text replaces the selection. findMatch then looks, wrapping round, for the next node
 * that can be chosen whose caption begins with that text.
 */
#include "ChooserCompletion.h"

#include "ChooserTree.h"

namespace ChooserCompletion {

QString asciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        // Only a to z are folded: "ü" never matches "Ü", so non-ASCII letters must agree exactly.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return upper;
}

bool captionStartsWith(const QString& caption, const QString& prefix)
{
    return caption.size() >= prefix.size() &&
           asciiUpper(caption.left(prefix.size())) == asciiUpper(prefix);
}

QString searchText(const QString& caption, int selectionStart, int selectionEnd,
                   const QString& typed)
{
    return caption.left(selectionStart) + typed + caption.mid(selectionEnd);
}

int findMatch(const ChooserTree& tree, int start, const QString& text,
              const std::function<bool(int)>& canChoose)
{
    const int count = tree.count();
    if (start < 0 || start >= count)
        return -1;
    for (int step = 0; step < count; ++step) {
        // Wraps round the tree. With count 5 and start 3, the indexes 3, 4, 0, 1 and 2 are each
        // tried once.
        const int index = (start + step) % count;
        if (canChoose(index) && captionStartsWith(tree.node(index).caption, text))
            return index;
    }
    return -1;
}

} // namespace ChooserCompletion
