// The result set's write-back: the picture of the current row.
#include "data/DbQuery.h"

#include "data/DbConnection.h"
#include "data/EngineError.h"
#include "data/ResultFields.h"
#include "data/Sqlite.h"

bool DbQuery::canModify() const
{
    return isActive() && m_connection && m_connection->isWritable();
}

// Writes the picture onto the row as it was read: the same key with the same headword. Another
// program may have deleted the row, renamed it, or given its key to another entry since; then no
// row or another entry would take the picture, so the save is refused.
void DbQuery::savePicture(const QByteArray& bytes)
{
    requireActive();
    if (!canModify())
        throw EngineError(QStringLiteral("Cannot modify a read-only dataset."));
    if (m_current < 0)
        throw EngineError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    SqliteDb& db = m_connection->database();
    const Record& read = currentRecord();
    SqliteTransaction transaction(db, SqliteTransaction::Lock::Immediate);
    SqliteStatement update =
        db.prepare(QStringLiteral("UPDATE %1 SET f_resim = ? WHERE rowid = ? AND f_kelime IS ?")
                       .arg(quoteIdentifier(partAt(m_current).table)));
    update.bindBlob(1, bytes);
    update.bindInt(2, read.rowid);
    if (read.isNull[ResultFields::Kelime])
        update.bindNull(3);
    else if (const auto& stored = read.blob[ResultFields::Kelime])
        update.bindBlob(3, *stored);
    else
        update.bindText(3, read.text[ResultFields::Kelime]);
    update.step();
    if (db.changes() != 1)
        throw EngineError(QStringLiteral("The entry was changed or deleted by another program "
                                         "since it was read; the picture was not saved."));
    transaction.commit();
    m_record = Record();
}
