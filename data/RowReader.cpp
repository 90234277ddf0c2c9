#include "data/RowReader.h"

#include "data/EngineError.h"

#include <algorithm>

RowReader::RowReader(SqliteDb& db, const QString& table, std::int64_t keysVersion)
    : m_db(&db)
    , m_keysVersion(keysVersion)
{
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?");
    m_all = db.prepare(select.arg(ResultFields::selectList(), quoteIdentifier(table)));
    // The headword is the first field, so that both statements read it as column 0.
    static_assert(ResultFields::Kelime == 0);
    m_headword = db.prepare(select.arg(
        QLatin1String(ResultFields::all()[ResultFields::Kelime].name), quoteIdentifier(table)));
}

ResultRecord RowReader::read(std::int64_t rowid)
{
    return fetch(m_all, rowid, ResultFields::Count);
}

ResultRecord RowReader::readHeadword(std::int64_t rowid)
{
    return fetch(m_headword, rowid, 1);
}

ResultRecord RowReader::fetch(SqliteStatement& statement, std::int64_t rowid, int fields)
{
    ResultRecord record;
    record.rowid = rowid;
    statement.reset();
    statement.bindInt(1, rowid);
    bool found = false;
    try {
        found = statement.step();
    } catch (const EngineError& error) {
        if (error.cause() != EngineError::Cause::DamagedFile)
            throw;
        return damaged(record, error.message());
    }
    if (!found) {
        statement.reset();
        return notFound(record);
    }
    record.state = RowState::Present;
    for (int i = 0; i < std::min(fields, int(ResultFields::Resim)); ++i) {
        record.isNull[i] = statement.isNull(i);
        // The stored type first: reading a value as text converts it.
        if (statement.isBlob(i))
            record.blob[i] = statement.bytes(i);
        record.text[i] = statement.text(i);
    }
    if (fields > ResultFields::Resim) {
        record.isNull[ResultFields::Resim] = statement.isNull(ResultFields::Resim);
        record.bytes = statement.bytes(ResultFields::Resim);
    }
    statement.reset();
    return record;
}

ResultRecord RowReader::notFound(ResultRecord record)
{
    if (m_db->dataVersion() != m_keysVersion) {
        record.state = RowState::Deleted;
        return record;
    }
    return damaged(record, QStringLiteral("database disk image is malformed"));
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
