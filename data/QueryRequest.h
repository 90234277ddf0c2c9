#pragma once

#include <QString>
#include <QStringList>

// What a result set selects: the rows of the dictionary tables whose headword (f_kelime) or shown
// description (f_aciklama) is LIKE any one of the patterns, every row when there is no pattern,
// in Turkish order of the headword either way (equal headwords in the order of the tables) or in
// the order of each table, one table after the other.
struct QueryRequest {
    enum class Order { None, HeadwordAscending, HeadwordDescending };

    // One dictionary's table, or those of several in the order of the catalogue; of several, a
    // table that the file does not hold is passed over.
    QStringList tables;
    QStringList headwordPatterns;
    QStringList descriptionPatterns;
    Order order = Order::None;
    // The row that the open makes current, in a result in Turkish order: the first whose headword
    // is this text in some letter case (Turkish rules). The first row when none is, or when empty.
    QString currentHeadword = {};

    bool operator==(const QueryRequest&) const = default;
};
