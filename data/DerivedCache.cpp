#include "data/DerivedCache.h"

#include "data/DerivedFolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <ctime>

#include <sys/stat.h>

namespace {

// A temporary file left by a write that did not finish is removed once it is this old.
constexpr std::time_t kStaleSeconds = 3600;

// The names that nameFor() gives.
bool isCacheFile(const QString& name)
{
    static const QRegularExpression cacheFile(QStringLiteral("^[0-9a-f]{32}\\.derived$"));
    return cacheFile.match(name).hasMatch();
}

bool isLater(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

DerivedCache::DerivedCache(QString folder, qint64 maxBytes)
    : m_folder(std::move(folder))
    , m_maxBytes(maxBytes)
{
}

QString DerivedCache::defaultFolder()
{
    // One folder for the window and the command-line tools, whatever their names.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kavrel/derived");
}

QString DerivedCache::nameFor(const QString& database, const QString& table)
{
    const QFileInfo file(database);
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray name = QCryptographicHash::hash((path + QChar(0) + table.toLower()).toUtf8(),
                                                     QCryptographicHash::Sha256);
    return QString::fromLatin1(name.toHex().left(32)) + QStringLiteral(".derived");
}

QString DerivedCache::fileFor(const QString& database, const QString& table) const
{
    return m_folder + QLatin1Char('/') + nameFor(database, table);
}

std::shared_ptr<const DerivedFile> DerivedCache::open(const QString& database, const QString& table,
                                                      const QByteArray& key) const
{
    const std::optional<DerivedFolder> folder = DerivedFolder::open(m_folder);
    if (!folder)
        return nullptr;
    const FileDescriptor fd = folder->openFile(nameFor(database, table));
    std::shared_ptr<const DerivedFile> file =
        fd.isOpen() ? DerivedFile::open(fd.get(), key) : nullptr;
    // Marks it as used, for the eviction.
    if (file)
        ::futimens(fd.get(), nullptr);
    return file;
}

void DerivedCache::store(const QString& database, const QString& table, const QByteArray& key,
                         const std::vector<DerivedFile::Section>& sections) const
{
    const std::optional<DerivedFolder> folder = DerivedFolder::open(m_folder);
    if (!folder)
        return;
    const QString name = nameFor(database, table);
    // The file is read back before it is put in place: readers take its sections on trust.
    const auto write = [&](QIODevice& out) {
        return DerivedFile::write(out, key, sections);
    };
    const auto check = [&](int fd) {
        const std::shared_ptr<const DerivedFile> written = DerivedFile::open(fd, key);
        return written && written->holds(sections);
    };
    if (folder->writeFile(name, write, check))
        evict(*folder, name);
}

void DerivedCache::evict(const DerivedFolder& folder, const QString& kept) const
{
    std::vector<DerivedFolder::File> files = folder.files();
    // Newest first: the files past the bound are the ones used longest ago.
    std::sort(files.begin(), files.end(),
              [](const DerivedFolder::File& a, const DerivedFolder::File& b) {
                  return isLater(a.modified, b.modified);
              });
    const std::time_t now = std::time(nullptr);
    qint64 total = 0;
    for (const DerivedFolder::File& file : files) {
        if (isCacheFile(file.name)) {
            if (file.name != kept && total + file.size > m_maxBytes) {
                folder.remove(file.name);
                continue;
            }
            total += file.size;
        } else if (isCacheFile(DerivedFolder::temporaryOf(file.name)) &&
                   now - file.modified.tv_sec > kStaleSeconds) {
            folder.remove(file.name);
        }
    }
}
