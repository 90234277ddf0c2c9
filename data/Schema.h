#pragma once

#include <QString>
#include <QStringList>

class SqliteDb;

// The database layout: one table per dictionary, every table with the same five columns.
namespace Schema {

// The longest headword that the f_kelime column takes, in characters.
constexpr int MaxHeadwordLength = 50;

// The CREATE TABLE statement of one dictionary table.
QString createTableSql(const QString& table);

// An index on the headword: the searches read all headwords of a table, and the index holds
// them without the descriptions. A plain index that every SQLite tool can use and keep up.
QString createIndexSql(const QString& table);

// Creates a dictionary table and its headword index in an open database.
void createDictionaryTable(SqliteDb& db, const QString& table);

// Creates the table of every dictionary of the catalogue.
void createAllDictionaryTables(SqliteDb& db);

// Throws EngineError unless the table is an ordinary table with row ids: the result keys its rows
// by row id, which a view or a WITHOUT ROWID table does not have.
void requireRowIds(SqliteDb& db, const QString& table);

} // namespace Schema
