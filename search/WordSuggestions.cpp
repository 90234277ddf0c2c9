#include "search/WordSuggestions.h"

#include "data/Suggestions.h"

namespace WordSuggestions {

QStringList offered(const FoldedHeadwords& headwords, const QString& word)
{
    const QStringList proposals = Suggestions::of(headwords, word, MaxShown);
    // The word itself, when it is a headword, is always the first proposal.
    if (!proposals.isEmpty() && Suggestions::isSameWord(proposals.first(), word))
        return {};
    return proposals;
}

} // namespace WordSuggestions
