/*
 * Cleans the text in one pass that stops once it holds one character past the limit, then cuts it
 * back to the limit.
 */
#include "app/LookupText.h"

#include "search/WordSearch.h"

QString lookupText(const QString& text)
{
    QString kept;
    for (QChar character : text) {
        if (character.category() == QChar::Other_Control) {
            if (!character.isSpace())
                continue;
            character = u' ';
        }
        // Leading blanks are skipped, so they never count toward the limit.
        if (kept.isEmpty() && character.isSpace())
            continue;
        kept.append(character);
        // A long selection is read no farther than the limit.
        if (kept.size() > WordSearch::MaxWordLength)
            break;
    }
    if (kept.size() > WordSearch::MaxWordLength) {
        kept.truncate(WordSearch::MaxWordLength);
        // A cut that ends on half a surrogate pair drops that half as well.
        if (kept.back().isHighSurrogate())
            kept.chop(1);
    }
    return kept.trimmed();
}
