/*
 * Reads source files whole and refuses anything that is not a regular file. Data files whose names
 * end in .dz or .gz are inflated under a given limit. Each error goes through sourceError, so it
 * names the path.
 */
#include "programs/import/SourceFile.h"

#include "programs/import/SourceError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Import {
namespace {

EngineError unreadable(const QString& path, const QString& reason)
{
    return sourceError(path, QStringLiteral("okunamadı (%1)").arg(reason));
}

} // namespace

EngineError missingFileError(const QString& path)
{
    return sourceError(path, QStringLiteral("dosya yok"));
}

QByteArray readSourceFile(const QString& path)
{
    // O_NONBLOCK: opening a pipe without a writer returns at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw unreadable(path, QString::fromStdString(std::generic_category().message(errno)));
    // fstat runs on the descriptor that was opened, so the check applies to that same file. A
    // folder, device or pipe is reported like an absent file.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw missingFileError(path);
    }
    QFile file;
    // With AutoCloseHandle, QFile owns the descriptor from here on; only after a failed open does
    // this code close it itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw unreadable(path, file.errorString());
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it managed to read even when reading fails, so the error state is
    // checked separately.
    if (file.error() != QFileDevice::NoError)
        throw unreadable(path, file.errorString());
    return bytes;
}

QByteArray readDataFile(const QString& path, const InflateLimit& limit)
{
    QByteArray bytes = readSourceFile(path);
    if (path.endsWith(QLatin1String(".dz")) || path.endsWith(QLatin1String(".gz")))
        return inflateGzip(bytes, limit);
    return bytes;
}

InflateLimit indexedDataLimit(qint64 farthestEnd)
{
    return {farthestEnd, QStringLiteral("dizindeki girdilerin en uzak sonu")};
}

} // namespace Import
