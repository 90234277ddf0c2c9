#include "legacy/TemporaryCopy.h"

#include "data/EngineError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Template = QStringLiteral("kavrel-jet-XXXXXX.mdb");

// The names a copy can have: QTemporaryFile puts letters and digits in the place of the Xs.
const QRegularExpression& copyName()
{
    static const QRegularExpression name(QStringLiteral("\\Akavrel-jet-[A-Za-z0-9]{6}\\.mdb\\z"));
    return name;
}

// The files that SQLite may leave beside a database it wrote to.
const char* const JournalSuffixes[] = {"-journal", "-wal", "-shm"};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isOwnRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Removes the entry of the folder when it is still the file that `fd` holds.
bool removeIfStill(int folder, const QByteArray& name, int fd)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 &&
           ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(held, named) && ::unlinkat(folder, name.constData(), 0) == 0;
}

// Removes a copy's journal files that are this user's regular files.
void removeJournals(int folder, const QByteArray& copy)
{
    for (const char* suffix : JournalSuffixes) {
        const QByteArray name = copy + suffix;
        struct stat status {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            isOwnRegularFile(status))
            ::unlinkat(folder, name.constData(), 0);
    }
}

} // namespace

TemporaryCopy::TemporaryCopy(const QString& folder)
{
    // A start that clears leftovers may take a new file for one before it is locked: made anew
    // until the lock holds the file that bears the name.
    for (int attempt = 0; attempt < 10; ++attempt) {
        auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(Template));
        if (!file->open())
            throw EngineError(
                QStringLiteral("Geçici dosya açılamadı: %1").arg(file->errorString()));
        struct stat held {};
        struct stat named {};
        if (::flock(file->handle(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(file->handle(), &held) == 0 &&
            ::lstat(QFile::encodeName(file->fileName()).constData(), &named) == 0 &&
            sameFile(held, named)) {
            m_file = std::move(file);
            return;
        }
    }
    throw EngineError(QStringLiteral("Geçici dosya kilitlenemedi"));
}

TemporaryCopy::~TemporaryCopy()
{
    // Removed while still locked, so that no start takes it for a leftover in between.
    ::unlink(QFile::encodeName(m_file->fileName()).constData());
    m_file->setAutoRemove(false);
}

QString TemporaryCopy::path() const
{
    return m_file->fileName();
}

void TemporaryCopy::clearLeftovers(const QString& folder)
{
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("kavrel-jet-*.mdb")},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!copyName().match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(name);
        // Not through a link, and without waiting on a pipe that bears the name.
        const int fd = ::openat(dir, native.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        // The lock is free only when no program holds the copy.
        if (::fstat(fd, &status) == 0 && isOwnRegularFile(status) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && removeIfStill(dir, native, fd))
            removeJournals(dir, native);
        ::close(fd);
    }
    ::close(dir);
}
