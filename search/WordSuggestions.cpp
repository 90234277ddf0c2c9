#include "search/WordSuggestions.h"

#include "data/Catalogue.h"
#include "text/EnglishStems.h"
#include "text/Suggestions.h"

namespace WordSuggestions {

const WordStems* stemsFor(const QString& table)
{
    return Catalogue::hasEnglishHeadwords(table) ? &EnglishStems::installed() : nullptr;
}

bool countsTurkish(const QString& table)
{
    return !Catalogue::hasEnglishHeadwords(table);
}

QStringList offered(const HeadwordLookup& headwords, const QString& word,
                    const Suggestions::Sources& sources)
{
    const QStringList proposals = Suggestions::of(headwords, word, MaxShown, sources);
    // The word itself, when it is a headword, is always the first proposal.
    if (!proposals.isEmpty() && Suggestions::isSameWord(proposals.first(), word))
        return {};
    return proposals;
}

} // namespace WordSuggestions
