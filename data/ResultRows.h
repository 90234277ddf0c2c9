#pragma once

#include "data/DescriptionText.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/LikePattern.h"

class DbConnection;
class DescriptionIndex;
class HeadwordIndex;
class SqliteDb;
struct QueryRequest;

// Which rows of one of its tables a request selects, as ranks of the table's headword index in
// ascending order: its LIKE patterns on the headword are answered from the index, those on the
// description from one pass over the descriptions.
namespace ResultRows {

// The request's patterns folded by the LIKE's rule, each once: made once for every table searched.
struct Patterns {
    std::vector<LikePattern> headword;
    std::vector<LikePattern> description;

    bool selectAll() const { return headword.empty() && description.empty(); }
};
Patterns patternsOf(const QueryRequest& request);

// Description patterns are matched against the text that descriptionText gives, when it is set:
// from the folded descriptions in `descriptions` when it holds them, otherwise from the file, and
// the folded descriptions are then left in it.
std::vector<std::uint32_t> matching(SqliteDb& db, const HeadwordIndex& index, const QString& table,
                                    const Patterns& patterns,
                                    const DescriptionText& descriptionText,
                                    std::shared_ptr<const DescriptionIndex>& descriptions);

// The same on the connection's file, with the folded descriptions that the connection keeps for
// the table beside `index`: those kept are used, and those that the search made are left with
// it.
std::vector<std::uint32_t> matching(DbConnection& connection,
                                    const std::shared_ptr<const HeadwordIndex>& index,
                                    const QString& table, const Patterns& patterns);

// The rows of a table that the patterns select, found by one pass over the table (and one over its
// descriptions when they are searched) without its derived data: an index of those rows alone,
// each of whose ranks is a row of the result. What a search answers before the table is derived.
HeadwordIndex scanned(SqliteDb& db, const QString& table, const Patterns& patterns,
                      const DescriptionText& descriptionText);

// Makes and keeps on the connection, and in its cache, what a search of the table reads: its
// headword index, and its folded descriptions too when `descriptions`.
void derive(DbConnection& connection, const QString& table, bool descriptions);

// The ranks, ascending, of the rows of one slice of the index whose headword the patterns select;
// the description's patterns are not looked at.
std::vector<std::uint32_t> matchingHeadwords(const HeadwordIndex& index, const Patterns& patterns,
                                             std::uint32_t firstEntry, std::uint32_t endEntry);

// Whether the request's search reads every row of a table (a pattern inside the headword, or the
// descriptions), not only a range of its index.
bool scansEveryRow(const QueryRequest& request);

// The position in the result (ranks in ascending order) of the first row whose headword begins
// with the key (equals it when wholeKey), both folded by the Turkish rule, or nothing.
std::optional<std::size_t> firstWithHeadword(const HeadwordIndex& index,
                                             const std::vector<std::uint32_t>& ranks,
                                             QStringView key, bool wholeKey);

// The number of rows of the index whose headword is the key, both folded by the Turkish rule.
std::size_t countWithHeadword(const HeadwordIndex& index, QStringView key);

} // namespace ResultRows
