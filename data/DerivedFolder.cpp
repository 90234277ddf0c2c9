#include "data/DerivedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt reaches files by their paths, which a link planted on the way redirects: the folder is read
// and written here through its descriptor with the system's *at() calls.

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// A temporary file: the name of the file it becomes, a dot and six letters or digits.
QString temporarySuffix()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(QLatin1Char('.'));
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// The folder `name` in the folder `in`, made readable and writable by the user alone when it is
// missing; none when it is not a folder of the user that only the user may write.
FileDescriptor ownFolder(int in, const QString& name)
{
    const QByteArray path = encoded(name);
    if (::mkdirat(in, path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    FileDescriptor fd(
        ::openat(in, path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return fd;
}

} // namespace

std::optional<DerivedFolder> DerivedFolder::open(const QString& path)
{
    const QFileInfo folder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QFileInfo parent(folder.absolutePath());
    if (folder.fileName().isEmpty() || parent.fileName().isEmpty() ||
        !QDir().mkpath(parent.absolutePath()))
        return std::nullopt;
    const FileDescriptor above(
        ::open(encoded(parent.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!above.isOpen())
        return std::nullopt;
    const FileDescriptor parentFd = ownFolder(above.get(), parent.fileName());
    if (!parentFd.isOpen())
        return std::nullopt;
    FileDescriptor fd = ownFolder(parentFd.get(), folder.fileName());
    if (!fd.isOpen())
        return std::nullopt;
    return DerivedFolder(std::move(fd));
}

DerivedFolder::DerivedFolder(FileDescriptor fd)
    : m_fd(std::move(fd))
{
}

FileDescriptor DerivedFolder::openFile(const QString& name) const
{
    FileDescriptor fd(::openat(m_fd.get(), encoded(name).constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return {};
    return fd;
}

bool DerivedFolder::writeFile(const QString& name, const std::function<bool(QIODevice&)>& write,
                              const std::function<bool(int)>& check) const
{
    QByteArray temporary;
    FileDescriptor fd;
    // A name that another writer has taken is tried again with other letters.
    for (int attempt = 0; attempt < 16 && !fd.isOpen(); ++attempt) {
        temporary = encoded(name + temporarySuffix());
        fd = FileDescriptor(::openat(m_fd.get(), temporary.constData(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.isOpen() && errno != EEXIST)
            return false;
    }
    if (!fd.isOpen())
        return false;
    QFile file;
    bool written = file.open(fd.get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                   write(file) && file.flush();
    file.close();
    written =
        written && (!check || check(fd.get())) &&
        ::renameat(m_fd.get(), temporary.constData(), m_fd.get(), encoded(name).constData()) == 0;
    if (!written)
        ::unlinkat(m_fd.get(), temporary.constData(), 0);
    return written;
}

std::vector<DerivedFolder::File> DerivedFolder::files() const
{
    std::vector<File> found;
    DIR* folder = ::fdopendir(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!folder)
        return found;
    // The copy of the descriptor shares its place in the folder with the folder's own.
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status;
        if (::fstatat(m_fd.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            found.push_back(
                {QFile::decodeName(entry->d_name), std::int64_t(status.st_size), status.st_mtim});
    }
    ::closedir(folder);
    return found;
}

void DerivedFolder::remove(const QString& name) const
{
    ::unlinkat(m_fd.get(), encoded(name).constData(), 0);
}

QString DerivedFolder::temporaryOf(const QString& name)
{
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    return temporary.match(name).captured(1);
}
