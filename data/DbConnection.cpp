#include "data/DbConnection.h"

#include "data/DescriptionIndex.h"
#include "data/EngineError.h"
#include "data/HeadwordIndex.h"
#include "data/TurkishLike.h"

#include <QFileInfo>

#include <string>

namespace {

void requireClosed(const DbConnection& connection)
{
    if (connection.isOpen())
        throw EngineError(QStringLiteral("Operation is not allowed when the object is open."));
}

} // namespace

void DbConnection::setPath(const QString& path)
{
    requireClosed(*this);
    m_path = path;
}

void DbConnection::setReadOnly(bool readOnly)
{
    requireClosed(*this);
    m_readOnly = readOnly;
}

void DbConnection::open()
{
    if (isOpen())
        return;
    if (m_path.isEmpty())
        throw EngineError(QStringLiteral("No database file is named."));
    openFile();
}

void DbConnection::reopenIfReplaced()
{
    if (isOpen() && FileIdentity::of(plainFilePath(m_path)) != m_identity)
        openFile();
}

// Opens the file at m_path; the connection that was open stays when this fails.
void DbConnection::openFile()
{
    const QString path = plainFilePath(m_path);
    const QFileInfo file(path);
    if (!file.isFile())
        throw EngineError(QStringLiteral("Could not find file '%1'.").arg(m_path));
    // SQLite would take an empty file for a new database; here it holds no dictionary.
    if (file.size() == 0)
        throw EngineError(QStringLiteral("file is not a database"));

    // Taken before the open: a file put there meanwhile makes the next search open it again.
    const std::optional<FileIdentity> identity = FileIdentity::of(path);
    SqliteDb db;
    db.open(path, m_readOnly ? SqliteDb::Access::ReadOnly : SqliteDb::Access::ReadWrite);
    // Waits out a brief lock held by another program, from the first read on.
    db.setBusyTimeout(m_busyTimeout);
    // Reading the schema proves that the file is a database.
    db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    registerTurkishLike(db);
    m_db.swap(db);
    dropIndexes();
    m_identity = identity;
}

void DbConnection::close()
{
    dropIndexes();
    m_db.close();
}

void DbConnection::dropIndexes()
{
    m_indexes.clear();
    m_descriptionIndexes.clear();
    m_indexedVersion = -1;
}

// Another program's commit may have changed any row.
void DbConnection::dropIndexesIfChanged()
{
    const std::int64_t version = m_db.dataVersion();
    if (version != m_indexedVersion) {
        dropIndexes();
        m_indexedVersion = version;
    }
}

std::shared_ptr<const HeadwordIndex> DbConnection::headwordIndex(const QString& table)
{
    dropIndexesIfChanged();
    const QString key = table.toLower();
    auto found = m_indexes.find(key);
    if (found == m_indexes.end())
        found = m_indexes.insert(
            key, std::make_shared<const HeadwordIndex>(HeadwordIndex::build(m_db, table)));
    return found.value();
}

std::shared_ptr<const DescriptionIndex>& DbConnection::descriptionIndex(const QString& table)
{
    dropIndexesIfChanged();
    return m_descriptionIndexes[table.toLower()];
}

void DbConnection::setDescriptionText(DescriptionText descriptionText)
{
    m_descriptionText = std::move(descriptionText);
    m_descriptionIndexes.clear();
}

void DbConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (isOpen())
        m_db.setBusyTimeout(milliseconds);
}
