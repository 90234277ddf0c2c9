#include "data/DbConnection.h"

#include "data/CacheKey.h"
#include "data/Catalogue.h"
#include "data/DerivedCache.h"
#include "data/DerivedSections.h"
#include "data/DescriptionFingerprint.h"
#include "data/DescriptionIndex.h"
#include "data/EngineError.h"
#include "data/HeadwordIndex.h"
#include "data/MergedOrder.h"
#include "data/TableStamps.h"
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

DbConnection::DbConnection() = default;
DbConnection::~DbConnection() = default;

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
    if (isOpen() && !m_db.inTransaction() && FileIdentity::of(plainFilePath(m_path)) != m_identity)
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
    db.stopWhen(m_stopFlag);
    // A writable file gets the stamps that keep each table's derived data apart.
    if (!m_readOnly)
        TableStamps::install(db, Catalogue::tables());
    m_db.swap(db);
    // What was derived from a table whose stamp the file still holds stays; the rest goes at the
    // next use.
    m_shapes.clear();
    m_merged.clear();
    m_indexedVersion = -1;
    m_identity = identity;
}

void DbConnection::close()
{
    dropIndexes();
    m_db.close();
}

void DbConnection::dropIndexes()
{
    m_derived.clear();
    m_shapes.clear();
    m_merged.clear();
    m_indexedVersion = -1;
}

// Another program's commit may have changed any table.
void DbConnection::dropIndexesIfChanged()
{
    const std::int64_t version = m_db.dataVersion();
    if (version == m_indexedVersion)
        return;
    m_indexedVersion = version;
    m_shapes.clear();
    m_merged.clear();
    keepUnchangedTables();
}

// Keeps what was derived from the tables whose own stamp is as it was; drops the rest.
void DbConnection::keepUnchangedTables()
{
    if (m_derived.isEmpty())
        return;
    const SqliteReadTransaction read(m_db);
    for (auto it = m_derived.begin(); it != m_derived.end();) {
        if (it->perTable && keyOf(it.key()).bytes == it->key)
            ++it;
        else
            it = m_derived.erase(it);
    }
}

void DbConnection::setCacheFolder(const QString& folder)
{
    m_cache = folder.isEmpty() ? nullptr : std::make_unique<DerivedCache>(folder);
    m_readerFingerprint.clear();
    dropIndexes();
}

QString DbConnection::cacheFolder() const
{
    return m_cache ? m_cache->folder() : QString();
}

DbConnection::Key DbConnection::keyOf(const QString& table)
{
    if (!m_identity)
        return {};
    const QString path = plainFilePath(m_path);
    QByteArray stamped = CacheKey::ofTable(m_db, path, table);
    if (!stamped.isEmpty())
        return {std::move(stamped), true};
    if (!m_cache)
        return {};
    return {CacheKey::ofFile(m_db, path, *m_identity, table), false};
}

const TableShape& DbConnection::tableShape(const QString& table)
{
    dropIndexesIfChanged();
    const auto known = m_shapes.constFind(table);
    if (known != m_shapes.constEnd())
        return *known;
    return *m_shapes.insert(table, TableShape::of(m_db, table));
}

std::shared_ptr<const MergedOrder>
DbConnection::mergedOrder(const std::vector<std::shared_ptr<const HeadwordIndex>>& indexes)
{
    // The root and a few groups are searched in turn.
    constexpr std::size_t Kept = 4;
    for (const Merged& merged : m_merged) {
        if (merged.indexes == indexes)
            return merged.order;
    }
    std::vector<const HeadwordIndex*> each;
    for (const auto& index : indexes)
        each.push_back(index.get());
    auto order = std::make_shared<const MergedOrder>(each);
    if (m_merged.size() == Kept)
        m_merged.erase(m_merged.begin());
    m_merged.push_back({indexes, order});
    return order;
}

std::shared_ptr<const HeadwordIndex> DbConnection::headwordIndex(const QString& table)
{
    dropIndexesIfChanged();
    Derived& derived = m_derived[table.toLower()];
    // Its file of the cache was cut short under the mapping.
    if (derived.headwords && derived.headwords->isDamaged())
        derived = Derived();
    if (!derived.headwords)
        deriveHeadwords(table, derived);
    return derived.headwords;
}

std::shared_ptr<const HeadwordIndex> DbConnection::headwordIndexAtHand(const QString& table)
{
    dropIndexesIfChanged();
    Derived& derived = m_derived[table.toLower()];
    if (derived.headwords && derived.headwords->isDamaged())
        derived = Derived();
    if (!derived.headwords && !m_db.isWriting()) {
        const SqliteReadTransaction read(m_db);
        readKept(table, derived);
    }
    return derived.headwords;
}

// Reads the headword index from the cache, or builds it and writes it there, inside one read
// transaction, the search's own when one is open: no other program commits between the key and
// the rows. A transaction that has written reads rows that are not committed, which the key
// cannot tell: its index is not kept across processes.
void DbConnection::deriveHeadwords(const QString& table, Derived& derived)
{
    if (m_db.isWriting()) {
        derived.headwords =
            std::make_shared<const HeadwordIndex>(HeadwordIndex::build(m_db, table));
        return;
    }
    const SqliteReadTransaction read(m_db);
    if (readKept(table, derived))
        return;
    derived.headwords = std::make_shared<const HeadwordIndex>(HeadwordIndex::build(m_db, table));
    if (m_cache && !derived.key.isEmpty())
        keepMapped(table, derived);
}

// Takes the table's key as the file is now, and its headword index from the cache when it holds
// one for that key; inside the caller's read transaction.
bool DbConnection::readKept(const QString& table, Derived& derived)
{
    Key key = keyOf(table);
    derived.key = std::move(key.bytes);
    derived.perTable = key.perTable;
    if (!m_cache || derived.key.isEmpty())
        return false;
    std::shared_ptr<const DerivedFile> file = m_cache->open(m_path, table, derived.key);
    std::optional<HeadwordIndex> index = file ? HeadwordIndex::read(file) : std::nullopt;
    if (!index)
        return false;
    derived.headwords = std::make_shared<const HeadwordIndex>(std::move(*index));
    derived.file = std::move(file);
    return true;
}

// Writes the built index to the cache and holds it from there: the built arrays leave the heap.
void DbConnection::keepMapped(const QString& table, Derived& derived)
{
    m_cache->store(m_path, table, derived.key, derived.headwords->sections());
    std::shared_ptr<const DerivedFile> file = m_cache->open(m_path, table, derived.key);
    std::optional<HeadwordIndex> index = file ? HeadwordIndex::read(file) : std::nullopt;
    if (index && index->size() == derived.headwords->size()) {
        derived.headwords = std::make_shared<const HeadwordIndex>(std::move(*index));
        derived.file = std::move(file);
    }
}

std::shared_ptr<const DescriptionIndex>
DbConnection::descriptionIndex(const QString& table,
                               const std::shared_ptr<const HeadwordIndex>& headwords)
{
    dropIndexesIfChanged();
    Derived& derived = m_derived[table.toLower()];
    if (!headwords || derived.headwords != headwords)
        return nullptr;
    // Made anew by the search when their file was cut short under the mapping.
    if (derived.descriptions && derived.descriptions->isDamaged())
        derived.descriptions.reset();
    if (!derived.descriptions && derived.file) {
        // Once the file that the index came from has been looked at, the cache's file for the
        // same key: another connection, the one that derives in the background, may have written
        // the descriptions beside the same index since.
        const std::shared_ptr<const DerivedFile> file =
            derived.descriptionsLooked ? m_cache->open(m_path, table, derived.key) : derived.file;
        derived.descriptionsLooked = true;
        const std::optional<std::string_view> reader =
            file ? file->section(DerivedSections::DescriptionReader) : std::nullopt;
        if (reader && *reader == readerFingerprint().toStdString())
            derived.descriptions = DescriptionIndex::read(file, headwords->size());
    }
    return derived.descriptions;
}

void DbConnection::keepDescriptionIndex(const QString& table,
                                        const std::shared_ptr<const HeadwordIndex>& headwords,
                                        std::shared_ptr<const DescriptionIndex> descriptions)
{
    Derived& derived = m_derived[table.toLower()];
    if (!headwords || derived.headwords != headwords)
        return;
    derived.descriptions = std::move(descriptions);
    derived.descriptionsLooked = true;
    storeDescriptions(table, derived);
}

// Writes the folded descriptions to the cache beside the headword index that they were made from,
// while the file is still as it was when that index was derived, and then holds them mapped from
// there instead of on the heap.
void DbConnection::storeDescriptions(const QString& table, Derived& derived)
{
    if (!m_cache || derived.key.isEmpty() || m_db.isWriting() || derived.headwords->isDamaged())
        return;
    {
        const SqliteReadTransaction read(m_db);
        if (keyOf(table).bytes != derived.key)
            return;
        DescriptionIndex::Tables tables;
        std::vector<DerivedFile::Section> sections = derived.headwords->sections();
        for (DerivedFile::Section& section : derived.descriptions->sections(tables))
            sections.push_back(std::move(section));
        const QByteArray& reader = readerFingerprint();
        sections.push_back({DerivedSections::DescriptionReader,
                            {std::string_view(reader.constData(), std::size_t(reader.size()))}});
        m_cache->store(m_path, table, derived.key, sections);
    }
    if (std::shared_ptr<const DerivedFile> file = m_cache->open(m_path, table, derived.key)) {
        if (auto mapped = DescriptionIndex::read(file, derived.headwords->size()))
            derived.descriptions = std::move(mapped);
    }
}

// Made when first needed: it runs the reader, which only a connection with a cache has to. The
// search calls it, the reader, from several threads; this runs on the connection's only.
const QByteArray& DbConnection::readerFingerprint()
{
    if (m_readerFingerprint.isEmpty())
        m_readerFingerprint = descriptionFingerprint(m_descriptionText);
    return m_readerFingerprint;
}

void DbConnection::setDescriptionText(DescriptionText descriptionText)
{
    m_descriptionText = std::move(descriptionText);
    m_readerFingerprint.clear();
    for (Derived& derived : m_derived) {
        derived.descriptions.reset();
        derived.descriptionsLooked = false;
    }
}

void DbConnection::stopWhen(const std::atomic<bool>* flag)
{
    m_stopFlag = flag;
    if (isOpen())
        m_db.stopWhen(flag);
}

void DbConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (isOpen())
        m_db.setBusyTimeout(milliseconds);
}
