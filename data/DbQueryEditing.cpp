// The result set's editing: the picture of the current row, its save, and the blank new row.
#include "data/DbQuery.h"

#include "data/DbConnection.h"
#include "data/EngineError.h"
#include "data/ResultFields.h"
#include "data/Sqlite.h"

#include <algorithm>

bool DbQuery::canModify() const
{
    return isActive() && m_connection && m_connection->isWritable();
}

void DbQuery::edit()
{
    requireActive();
    if (m_state != State::Browse)
        return;
    if (!canModify())
        throw EngineError(QStringLiteral("Cannot modify a read-only dataset."));
    if (m_current < 0)
        throw EngineError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    // The save checks the row against its values as read when the edit began.
    currentRecord();
    m_state = State::Edit;
}

void DbQuery::setFieldBytes(const QString& column, const QByteArray& bytes)
{
    requireActive();
    if (requireField(column) != ResultFields::Resim)
        throw EngineError(QStringLiteral("Field '%1' cannot be modified").arg(column));
    if (m_state == State::Insert)
        throw EngineError(QStringLiteral("The blank new row cannot hold a value."));
    edit();
    m_editedPicture = bytes;
    m_modified = true;
}

void DbQuery::clearField(const QString& column)
{
    setFieldBytes(column, QByteArray());
}

void DbQuery::post()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state != State::Edit)
        return;
    if (m_modified) {
        savePicture();
        m_record = Record();
    }
    m_state = State::Browse;
    m_modified = false;
    m_editedPicture.clear();
}

// Writes the edited picture onto the row as it was read: the same key with the same headword.
// Another program may have deleted the row, renamed it, or given its key to another entry since;
// then no row or another entry would take the picture, so the save is refused and stays pending.
void DbQuery::savePicture()
{
    SqliteDb& db = m_connection->database();
    const Record& read = currentRecord();
    SqliteTransaction transaction(db, SqliteTransaction::Lock::Immediate);
    SqliteStatement update =
        db.prepare(QStringLiteral("UPDATE %1 SET f_resim = ? WHERE rowid = ? AND f_kelime IS ?")
                       .arg(quoteIdentifier(m_selected.table)));
    update.bindBlob(1, m_editedPicture);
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
}

void DbQuery::cancel()
{
    requireActive();
    if (m_state == State::Insert) {
        dropNewRow();
        tellDroppedRow();
        return;
    }
    dropEdit();
    forEachLink([](DataLink* link) { link->editCancelled(); });
}

void DbQuery::tellDroppedRow()
{
    if (m_current >= 0)
        notifyRowChanged({RowChange::Reason::Dropped, 0, true});
    else
        forEachLink([](DataLink* link) { link->windowChanged(); });
}

void DbQuery::dropEdit()
{
    m_state = State::Browse;
    m_modified = false;
    m_editedPicture.clear();
}

void DbQuery::dropNewRow()
{
    m_state = State::Browse;
    m_current = m_rowBeforeAppend;
    m_rowBeforeAppend = -1;
    m_eof = m_current < 0;
    m_bof = m_current < 0;
    m_windowTop = std::clamp(m_windowTop, 0, std::max(0, recordCount() - m_windowSize));
    if (m_current >= 0)
        scrollWindowTo(m_current);
}

bool DbQuery::settle()
{
    switch (m_state) {
    case State::Edit:
        // The bound controls write their pending changes into the row first.
        forEachLink([](DataLink* link) { link->updateRecord(); });
        if (m_modified)
            post();
        else
            dropEdit();
        return false;
    case State::Insert:
        dropNewRow();
        return true;
    default:
        return false;
    }
}

void DbQuery::append()
{
    requireActive();
    if (m_state == State::Insert)
        return;
    settle();
    if (!canModify())
        throw EngineError(QStringLiteral("Cannot modify a read-only dataset."));
    m_rowBeforeAppend = m_current;
    m_state = State::Insert;
    m_current = recordCount();
    m_bof = false;
    m_eof = true;
    const int scrolled = scrollWindowTo(m_current);
    notifyRowChanged({RowChange::Reason::Appended, scrolled, false});
}
