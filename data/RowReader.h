#pragma once

#include "data/ResultRecord.h"
#include "data/Sqlite.h"

#include <QString>
#include <cstdint>

// Reads the rows of one result from the file by their keys, each in the version of the file that
// the keys were taken in, inside a read transaction (the caller's when one is open).
//
// Once another program has committed a change since the keys were taken, that version can no
// longer be read: a row then reads as Deleted, whatever the newer version holds under its key, so
// that no row of a newer version is shown as a row of the result. In the keys' version every key
// finds its row, so a key that finds none lies behind a damaged page, as does a page that SQLite
// finds malformed. Damage is reported once for each result: the first read that meets it raises
// EngineError, and the later reads of the same result give Unreadable rows, so that a damaged page
// does not raise one error for each of its rows. The next result reports it again.
class RowReader {
public:
    RowReader() = default;
    // keysVersion: the database's data version when the result's keys were taken.
    RowReader(SqliteDb& db, const QString& table, std::int64_t keysVersion);

    std::int64_t keysVersion() const { return m_keysVersion; }
    // Every field of the row.
    ResultRecord read(std::int64_t rowid);

private:
    ResultRecord damaged(ResultRecord record, const QString& message);

    SqliteDb* m_db = nullptr;
    SqliteStatement m_all;
    std::int64_t m_keysVersion = -1;
    bool m_damageReported = false;
};
