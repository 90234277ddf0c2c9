/*
 * Reads a path's stat record into a FileIdentity, so that two reads of it can be compared.
 */
#include "data/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::of(const QString& path)
{
    struct stat status;
    // Any failure of stat gives nothing, not just a missing file. stat follows symbolic links.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Both times are kept to the nanosecond, so two writes within the same second still differ.
    return FileIdentity{std::uint64_t(status.st_dev),         std::uint64_t(status.st_ino),
                        std::int64_t(status.st_size),         std::int64_t(status.st_mtim.tv_sec),
                        std::int64_t(status.st_mtim.tv_nsec), std::int64_t(status.st_ctim.tv_sec),
                        std::int64_t(status.st_ctim.tv_nsec)};
}
