#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class SqliteDb;

// A stamp per dictionary table that changes with every change to its row ids, headwords or
// descriptions, whoever makes it: triggers in the file write a new random stamp, and every SQLite
// program fires them. What is derived from a table is then valid for as long as its stamp, and a
// write to one table leaves the derived data of the others valid. A random stamp rather than a
// counter: two copies of one file changed apart never come to the same stamp.
namespace TableStamps {

// Gives each of the tables that lacks them its triggers and a new stamp, in one transaction. Does
// nothing when the file cannot be written now (another program holds the lock, a read-only file):
// the tables' derived data then follows the whole file, as without stamps.
void install(SqliteDb& db, const QStringList& tables);

// The stamp of a table whose triggers are in place, as they were made; nothing for a table
// without them, or with rows that a VACUUM may number anew (no INTEGER PRIMARY KEY). Read inside
// the read transaction that reads what is derived.
std::optional<QByteArray> of(SqliteDb& db, const QString& table);

// For a program that rewrites a whole table in its own transaction: drops the table's triggers,
// so that its rows are written without them, and renew() puts them back with a new stamp before
// the commit. Both inside the writer's transaction, so that no other program sees the table
// without its triggers.
void suspend(SqliteDb& db, const QString& table);
void renew(SqliteDb& db, const QString& table);

} // namespace TableStamps
