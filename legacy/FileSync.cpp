/*
 * Flushes a file, or a folder's list of entries, to disk with fsync. It opens the path read-only
 * and turns any failure into EngineError.
 */
#include "legacy/FileSync.h"

#include "data/EngineError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void sync(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is saved first because close could overwrite it before strerror reads it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw EngineError(QStringLiteral("%1 diske yazılamadı: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(fd);
}

} // namespace

void syncFile(const QString& path)
{
    sync(path, O_RDONLY);
}

void syncFolder(const QString& path)
{
    sync(path, O_RDONLY | O_DIRECTORY);
}
