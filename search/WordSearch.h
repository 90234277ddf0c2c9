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

// The five case forms of a word: as typed, ASCII upper, ASCII lower, Turkish upper, Turkish lower.
QStringList caseForms(const QString& word);

// The request of a word in a table, ordered by headword: the five case forms as LIKE patterns on
// the headword (inside it or at its start) and, when asked, inside the description. A blank word
// asks for every row.
QueryRequest request(const QString& table, const QString& word, bool insideWord,
                     bool insideDescription);

// Runs the search of a word: opens the query on the word's request.
void run(DbQuery& query, const QString& table, const QString& word, bool insideWord,
         bool insideDescription);

// The time a search took, as the status bar shows it: whole seconds followed by " sn".
QString secondsText(qint64 milliseconds);

// Whether a searched text enters the history: not blank, and no entry equal to it when letter
// case is ignored.
bool entersHistory(const QStringList& history, const QString& word);

} // namespace WordSearch
