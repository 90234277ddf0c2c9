#include "search/WordSuggestions.h"

#include "text/Suggestions.h"

namespace WordSuggestions {

QStringList offered(const HeadwordLookup& headwords, const QString& word, const WordCounts* counts)
{
    const QStringList proposals = Suggestions::of(headwords, word, MaxShown, counts);
    // The word itself, when it is a headword, is always the first proposal.
    if (!proposals.isEmpty() && Suggestions::isSameWord(proposals.first(), word))
        return {};
    return proposals;
}

} // namespace WordSuggestions
