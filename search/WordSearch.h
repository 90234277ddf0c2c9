#pragma once

#include "data/QueryRequest.h"

#include <QString>
#include <QStringList>

class DbQuery;

// How a typed word becomes the request of a search.
namespace WordSearch {

// The longest word that the word box takes; a longer paste is cut to it. A headword has at most 50
// characters and a phrase searched inside the descriptions is a sentence at most, while a history
// entry of a long paste would cost memory for as long as the program runs.
constexpr int MaxWordLength = 255;
// The entries that the history keeps; the oldest go first.
constexpr int MaxHistoryEntries = 50;
// The two check boxes as every start finds them: "Kelime içinde" checked, "Açıklama içinde" not.
constexpr bool InsideWordAtStart = true;
constexpr bool InsideDescriptionAtStart = false;

// What the reader asks for: a word in the tables of one dictionary, or of every dictionary of a
// group (Catalogue::tablesUnder), with the two check boxes.
struct Search {
    QStringList tables;
    QString word;
    bool insideWord = InsideWordAtStart;
    bool insideDescription = InsideDescriptionAtStart;
};

// The query of a search, ordered by headword: the word's five case forms
// (TurkishText::caseForms) as LIKE patterns on the headword (inside it or at its start) and, when
// asked, inside the description; each pattern is trimmed and its apostrophes are grave accents,
// which the LIKE's folding takes as any apostrophe that the text holds. The row of the word
// itself, when it is a headword, is the current row. A blank word asks for every row.
QueryRequest request(const Search& search);

// Runs a search: opens the query on the search's request.
void run(DbQuery& query, const Search& search);

// The time a search took, as the status bar shows it: whole seconds followed by " sn".
QString secondsText(qint64 milliseconds);

// Whether a searched text enters the history: not blank, and no entry equal to it when letter
// case is ignored.
bool entersHistory(const QStringList& history, const QString& word);

} // namespace WordSearch
