#pragma once

#include "text/Suggestions.h"

#include <QString>
#include <QStringList>

class HeadwordLookup;
class WordStems;

// The suggestions that the window offers after a search.
namespace WordSuggestions {

// The most suggestions shown at once.
constexpr int MaxShown = 5;

// The grammar that a dictionary's suggestions take stems by besides the Turkish one: English for a
// table whose headwords are English (Catalogue::hasEnglishHeadwords), none for any other.
const WordStems* stemsFor(const QString& table);

// Whether the counts of the database's Turkish text rank a dictionary's suggestions: they do for a
// table whose headwords are Turkish.
bool countsTurkish(const QString& table);

// The headwords offered after a search of a word in a dictionary, best first: none when the word
// is itself a headword in some letter case (the search has found it), else at most MaxShown of
// the forgiving lookup's proposals, with the stems of the dictionary's grammar (stemsFor) and
// ranked by the word counts when there are any.
QStringList offered(const HeadwordLookup& headwords, const QString& word,
                    const Suggestions::Sources& sources = {});

} // namespace WordSuggestions
