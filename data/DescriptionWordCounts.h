#pragma once

#include "data/DescriptionText.h"

#include <QString>

#include <memory>

class SqliteDb;
class WordCounts;

// The words of a table's descriptions as a reader sees them, counted: the Turkish translations of
// «İngilizce - Türkçe» tell the forgiving lookup which of two headwords is the common word.
namespace DescriptionWordCounts {

// The table whose descriptions are counted.
QString countedTable();

// The rows that one read transaction of the counting reads.
constexpr int SliceRows = 500;

// Counts the words of every description of the table, read in slices of rows in the order of
// their rowid, each slice in a read transaction of its own (the counts only rank, so a write
// between two slices does no harm); throws EngineError when the table cannot be read.
std::shared_ptr<const WordCounts> of(SqliteDb& db, const QString& table,
                                     const DescriptionText& descriptionText,
                                     int sliceRows = SliceRows);

// The counts of the counted table in the database file at path, read on a connection of its own
// so that any thread may call it; empty counts when the file or the table cannot be read.
std::shared_ptr<const WordCounts> ofFile(const QString& path,
                                         const DescriptionText& descriptionText);

} // namespace DescriptionWordCounts
