#include "data/DerivedCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kSuffix = QStringLiteral(".derived");

// A temporary file left by a write that did not finish is removed once it is this old.
constexpr qint64 kStaleSeconds = 3600;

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

QString DerivedCache::fileFor(const QString& database, const QString& table) const
{
    const QFileInfo file(database);
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray name = QCryptographicHash::hash((path + QChar(0) + table.toLower()).toUtf8(),
                                                     QCryptographicHash::Sha256);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name.toHex().left(32)) + kSuffix;
}

std::shared_ptr<const DerivedFile> DerivedCache::open(const QString& database, const QString& table,
                                                      const QByteArray& key) const
{
    const QString path = fileFor(database, table);
    std::shared_ptr<const DerivedFile> file = DerivedFile::open(path, key);
    // Marks it as used, for the eviction.
    if (file)
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
    return file;
}

void DerivedCache::store(const QString& database, const QString& table, const QByteArray& key,
                         const std::vector<DerivedFile::Section>& sections) const
{
    if (!QDir().mkpath(m_folder))
        return;
    const QString path = fileFor(database, table);
    if (DerivedFile::write(path, key, sections))
        evict(QFileInfo(path).fileName());
}

void DerivedCache::evict(const QString& kept) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    qint64 total = 0;
    // Newest first: the files past the bound are the ones used longest ago.
    for (const QFileInfo& file : files) {
        if (!file.fileName().endsWith(kSuffix)) {
            if (file.lastModified().secsTo(now) > kStaleSeconds)
                QFile::remove(file.filePath());
            continue;
        }
        if (file.fileName() != kept && total + file.size() > m_maxBytes) {
            QFile::remove(file.filePath());
            continue;
        }
        total += file.size();
    }
}
