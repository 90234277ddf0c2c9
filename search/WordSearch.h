#pragma once

#include <QString>
#include <QStringList>

class DbQuery;

// How a typed word becomes the query text of a search.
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

// The condition part that follows the base statement: up to ten LIKE conditions and the order.
QString conditionPart(const QString& word, bool insideWord, bool insideDescription);

// Runs the search of a word: the query gets the first line of the base statement and the
// condition part, through RunQuery.
void run(DbQuery& query, const QString& baseStatement, const QString& word, bool insideWord,
         bool insideDescription);

// The time a search took, as the status bar shows it: whole seconds followed by " sn".
QString secondsText(qint64 milliseconds);

// Whether a searched text enters the history: not blank, and no entry equal to it when letter
// case is ignored.
bool entersHistory(const QStringList& history, const QString& word);

} // namespace WordSearch

// Closes the query, gives it the two lines (the second one space and the text) and opens it.
void RunQuery(DbQuery& query, const QString& firstLine, const QString& secondText);
