#pragma once

#include <QByteArray>
#include <QString>

class SqliteDb;
struct FileIdentity;

// What the derived data of a table is derived from, as bytes that differ whenever it may differ:
// the file (its device, inode, size, modification and change times), the fields of its header
// that SQLite changes with every commit and every change of the schema, the table's name and
// definition, and the versions of the code and the collation that derive it.
//
// Empty when the file's state cannot be told from its header, so that its derived data is not
// kept across processes: a file in write-ahead-log mode (its commits go to the log and leave the
// header as it was), a header whose change counter is not valid, or a file at the path that is no
// longer the one that the connection opened.
//
// Called inside a read transaction that has read from the file: the shared lock keeps every other
// program from committing until the derived data is read or written.
namespace CacheKey {

QByteArray of(SqliteDb& db, const QString& path, const FileIdentity& opened, const QString& table);

} // namespace CacheKey
