#pragma once

#include "data/ResultRecord.h"
#include "data/Sqlite.h"

#include <QString>
#include <cstdint>

// Reads the rows of one result from the file by their keys.
//
// A key that finds no row was either deleted by another program or lies behind a damaged page:
// while no other program has committed a change since the keys were taken, the row must still be
// there, so its absence is damage, as is a page that SQLite finds malformed. Damage is reported
// once for each result: the first read that meets it raises EngineError, and the later reads of
// the same result give Unreadable rows, so that a damaged page does not raise one error for each
// of its rows. The next result reports it again.
class RowReader {
public:
    RowReader() = default;
    // keysVersion: the database's data version when the result's keys were taken.
    RowReader(SqliteDb& db, const QString& table, std::int64_t keysVersion);

    // Every field of the row.
    ResultRecord read(std::int64_t rowid);
    // The headword only, the one field that the list shows.
    ResultRecord readHeadword(std::int64_t rowid);

private:
    ResultRecord fetch(SqliteStatement& statement, std::int64_t rowid, int fields);
    ResultRecord notFound(ResultRecord record);
    ResultRecord damaged(ResultRecord record, const QString& message);

    SqliteDb* m_db = nullptr;
    SqliteStatement m_all;
    SqliteStatement m_headword;
    std::int64_t m_keysVersion = -1;
    bool m_damageReported = false;
};
