#pragma once

#include <QByteArray>
#include <QString>

class SqliteDb;
struct FileIdentity;

// What the derived data of a table is derived from, as bytes that differ whenever it may differ.
// Both keys hold the versions of the code and the collation that derive it, the file's path, and
// the table's name and definition. Empty when the table is missing or the state cannot be told.
//
// Called inside a read transaction that has read from the file: it holds the version of the file
// that the derived data is then read or written for.
namespace CacheKey {

// By the table's own stamp (TableStamps): unchanged by writes to other tables. Empty when the
// table has no stamp.
QByteArray ofTable(SqliteDb& db, const QString& path, const QString& table);

// By the whole file: its device, inode, size, modification and change times, and the fields of
// its header that SQLite changes with every commit and every change of the schema. Empty when the
// file's state cannot be told from its header: a file in write-ahead-log mode (its commits go to
// the log and leave the header as it was), a header whose change counter is not valid, or a file
// at the path that is no longer the one that the connection opened.
QByteArray ofFile(SqliteDb& db, const QString& path, const FileIdentity& opened,
                  const QString& table);

} // namespace CacheKey
