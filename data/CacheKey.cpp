#include "data/CacheKey.h"

#include "data/FileIdentity.h"
#include "data/Sqlite.h"
#include "data/TurkishCollator.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Raised whenever the derived data is computed otherwise: the folding, the order, the sections.
constexpr int kDerivedVersion = 2;

constexpr std::size_t kHeaderBytes = 100;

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

// The file's status and header, read through one descriptor so that both are of one file.
struct Header {
    struct stat status;
    std::array<unsigned char, kHeaderBytes> bytes;
};

bool readHeader(const QString& path, Header& header)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::fstat(fd, &header.status) == 0 &&
                      ::pread(fd, header.bytes.data(), kHeaderBytes, 0) == ssize_t(kHeaderBytes);
    ::close(fd);
    return read;
}

} // namespace

namespace CacheKey {

QByteArray of(SqliteDb& db, const QString& path, const FileIdentity& opened, const QString& table)
{
    Header header;
    if (!readHeader(path, header))
        return {};
    const unsigned char* bytes = header.bytes.data();
    const struct stat& status = header.status;
    if (std::uint64_t(status.st_dev) != opened.device ||
        std::uint64_t(status.st_ino) != opened.inode)
        return {};
    // Versions 1 and 1: a rollback journal, whose every commit counts in the header.
    if (std::memcmp(bytes, "SQLite format 3", 16) != 0 || bytes[18] != 1 || bytes[19] != 1)
        return {};
    if (bigEndian(bytes + 24) != bigEndian(bytes + 92))
        return {};
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return {};

    SqliteStatement schema = db.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    schema.bindText(1, table);
    if (!schema.step())
        return {};
    const QByteArray definition = schema.bytes(0);

    QByteArray key("kavrel derived data");
    put(key, kDerivedVersion);
    putText(key, QByteArray::fromStdString(TurkishCollator::version()));
    putText(key, QFileInfo(path).absoluteFilePath().toUtf8());
    put(key, std::uint64_t(status.st_dev));
    put(key, std::uint64_t(status.st_ino));
    put(key, std::int64_t(status.st_size));
    put(key, std::int64_t(status.st_mtim.tv_sec));
    put(key, std::int64_t(status.st_mtim.tv_nsec));
    put(key, std::int64_t(status.st_ctim.tv_sec));
    put(key, std::int64_t(status.st_ctim.tv_nsec));
    // The change counter, the schema cookie, the counter that the header is valid for and the
    // version of SQLite that wrote it.
    key.append(reinterpret_cast<const char*>(bytes + 24), 4);
    key.append(reinterpret_cast<const char*>(bytes + 40), 4);
    key.append(reinterpret_cast<const char*>(bytes + 92), 8);
    putText(key, table.toLower().toUtf8());
    putText(key, definition);
    return key;
}

} // namespace CacheKey
