/*
 * Reads one result row by row id through a statement prepared once per reader. Before the lookup
 * it checks that the file's data version still equals the one the keys were taken in. The first
 * damage met raises EngineError, and later reads give Unreadable records.
 */
#include "data/RowReader.h"

#include "data/EngineError.h"

RowReader::RowReader(SqliteDb& db, const QString& table, std::int64_t keysVersion)
    : m_db(&db)
    , m_all(db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                           .arg(ResultFields::selectList(), quoteIdentifier(table))))
    , m_keysVersion(keysVersion)
{
}

ResultRecord RowReader::read(std::int64_t rowid)
{
    ResultRecord record;
    record.rowid = rowid;
    // The version check and the lookup share one read transaction, so no commit by another
    // connection can fall between them.
    const SqliteReadTransaction transaction(*m_db);
    if (m_db->dataVersion() != m_keysVersion) {
        record.state = RowState::Deleted;
        return record;
    }
    m_all.reset();
    m_all.bindInt(1, rowid);
    bool found = false;
    try {
        found = m_all.step();
    } catch (const EngineError& error) {
        if (error.cause() != EngineError::Cause::DamagedFile)
            throw;
        return damaged(record, error.message());
    }
    if (!found) {
        m_all.reset();
        return damaged(record, QStringLiteral("database disk image is malformed"));
    }
    record.state = RowState::Present;
    // Each field before Resim is kept as text, and also as bytes when it is stored as a blob;
    // Resim is kept only as bytes.
    for (int i = 0; i < int(ResultFields::Resim); ++i) {
        record.isNull[i] = m_all.isNull(i);
        // The stored type first: reading a value as text converts it.
        if (m_all.isBlob(i))
            record.blob[i] = m_all.bytes(i);
        record.text[i] = m_all.text(i);
    }
    record.isNull[ResultFields::Resim] = m_all.isNull(ResultFields::Resim);
    record.bytes = m_all.bytes(ResultFields::Resim);
    m_all.reset();
    return record;
}

ResultRecord RowReader::damaged(ResultRecord record, const QString& message)
{
    record.state = RowState::Unreadable;
    if (!m_damageReported) {
        m_damageReported = true;
        throw EngineError(message, EngineError::Cause::DamagedFile);
    }
    return record;
}
