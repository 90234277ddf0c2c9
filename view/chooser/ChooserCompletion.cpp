/*
 * Matches typed text against node captions. The search text is the caption with its selection
 * replaced by what was typed. The tree is searched from a start node, wrapping round, for a
 * choosable caption with that prefix, with letters compared after ASCII upper-casing.
 */
#include "view/chooser/ChooserCompletion.h"

#include "view/chooser/ChooserTree.h"

#include "text/AsciiCase.h"

namespace ChooserCompletion {

bool captionStartsWith(const QString& caption, const QString& prefix)
{
    return caption.size() >= prefix.size() &&
           AsciiCase::upper(caption.left(prefix.size())) == AsciiCase::upper(prefix);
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
        // With count 5 and start 3, the indices 3, 4, 0, 1 and 2 are tested in that order.
        const int index = (start + step) % count;
        if (canChoose(index) && captionStartsWith(tree.node(index).caption, text))
            return index;
    }
    return -1;
}

} // namespace ChooserCompletion
