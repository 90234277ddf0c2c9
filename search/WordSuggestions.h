#pragma once

#include <QString>
#include <QStringList>

class HeadwordLookup;
class WordCounts;

// The suggestions that the window offers after a search.
namespace WordSuggestions {

// The most suggestions shown at once.
constexpr int MaxShown = 5;

// The headwords offered after a search of a word in a dictionary, best first: none when the word
// is itself a headword in some letter case (the search has found it), else at most MaxShown of
// the forgiving lookup's proposals, ranked by the word counts when there are any.
QStringList offered(const HeadwordLookup& headwords, const QString& word,
                    const WordCounts* counts = nullptr);

} // namespace WordSuggestions
