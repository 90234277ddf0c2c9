#pragma once

#include "search/WordSearch.h"

#include <QList>
#include <QString>

#include <functional>

class DbConnection;

// The other dictionaries that have a searched word, for a word that is not a headword of the
// dictionaries searched.
namespace OtherDictionaries {

// A dictionary that has the word, with its counts.
struct Found {
    QString caption;
    QString table;
    // Rows whose headword is the word, in any letter case by the Turkish rule.
    int headwords = 0;
    // Rows that the search inside the descriptions of that dictionary finds.
    int descriptions = 0;

    bool operator==(const Found&) const = default;
};

// The dictionaries of the catalogue, in its order, other than those searched, in which the word
// is a headword or, when the search looks inside the descriptions, occurs in descriptions as the
// search would find it there. Empty for a blank word and for a word that is a headword of a
// dictionary searched. A table that the file lacks, or that cannot serve a result, is passed
// over. All tables are read in one read transaction, so that the counts are of one committed
// version; raises EngineError. `abandoned`, when given, is asked before each table: once it is
// true, nothing more is read and what was found so far is returned.
QList<Found> find(DbConnection& connection, const WordSearch::Search& search,
                  const std::function<bool()>& abandoned = {});

// How the row shows a dictionary: «İngilizce - Türkçe'de 1 kelime, 57 açıklamada».
QString itemText(const Found& found);

} // namespace OtherDictionaries
