#include "data/CacheKey.h"

#include "data/FileIdentity.h"
#include "data/Sqlite.h"
#include "data/TableStamps.h"
#include "text/TurkishCollator.h"

#include <QFileInfo>

#include <cstring>
#include <optional>

namespace {

// Raised whenever the derived data is computed otherwise: the folding, the order, the sections.
constexpr int kDerivedVersion = 4;

constexpr int kHeaderBytes = 100;

std::uint32_t bigEndian(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           std::uint32_t(at[3]);
}

template <typename T>
void put(QByteArray& key, T value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(QByteArray& key, const QByteArray& text)
{
    put(key, std::uint64_t(text.size()));
    key.append(text);
}

// What every key holds: the versions that derive the data, the file's path, and the table's name
// and definition; empty when the file has no such table.
QByteArray keyOfTable(SqliteDb& db, const QString& path, const QString& table)
{
    SqliteStatement schema = db.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    schema.bindText(1, table);
    if (!schema.step())
        return {};
    QByteArray key("kavrel derived data");
    put(key, kDerivedVersion);
    putText(key, QByteArray::fromStdString(TurkishCollator::version()));
    putText(key, QFileInfo(path).absoluteFilePath().toUtf8());
    putText(key, table.toLower().toUtf8());
    putText(key, schema.bytes(0));
    return key;
}

} // namespace

namespace CacheKey {

QByteArray ofTable(SqliteDb& db, const QString& path, const QString& table)
{
    const std::optional<QByteArray> stamp = TableStamps::of(db, table);
    if (!stamp)
        return {};
    QByteArray key = keyOfTable(db, path, table);
    if (!key.isEmpty())
        putText(key, "stamp " + *stamp);
    return key;
}

QByteArray ofFile(SqliteDb& db, const QString& path, const FileIdentity& opened,
                  const QString& table)
{
    // The file's status by its path, which names the file that the connection has open as long
    // as it has not moved: checked after the status is taken. Its header through the connection:
    // it holds the file's locks.
    const std::optional<FileIdentity> status = FileIdentity::of(path);
    if (!status || status->device != opened.device || status->inode != opened.inode ||
        db.fileMoved())
        return {};
    const QByteArray header = db.fileHeader(kHeaderBytes);
    if (header.size() != kHeaderBytes)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
    // Versions 1 and 1: a rollback journal, whose every commit counts in the header.
    if (std::memcmp(bytes, "SQLite format 3", 16) != 0 || bytes[18] != 1 || bytes[19] != 1)
        return {};
    if (bigEndian(bytes + 24) != bigEndian(bytes + 92))
        return {};
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return {};

    QByteArray key = keyOfTable(db, path, table);
    if (key.isEmpty())
        return {};
    key.append("file");
    put(key, status->device);
    put(key, status->inode);
    put(key, status->size);
    put(key, status->modifiedSeconds);
    put(key, status->modifiedNanoseconds);
    put(key, status->changedSeconds);
    put(key, status->changedNanoseconds);
    // The change counter, the schema cookie, the counter that the header is valid for and the
    // version of SQLite that wrote it.
    key.append(reinterpret_cast<const char*>(bytes + 24), 4);
    key.append(reinterpret_cast<const char*>(bytes + 40), 4);
    key.append(reinterpret_cast<const char*>(bytes + 92), 8);
    return key;
}

} // namespace CacheKey
