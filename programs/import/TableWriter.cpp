/*
 * Writes dictionary rows into a SQLite file inside one immediate transaction that the constructor
 * opens. switchTo points the writer at a table: it creates or checks the table, suspends its stamp
 * triggers and prepares m_insert. The add overloads go through insert, which binds and steps that
 * statement and rewraps a too-big error so that it names the headword. commit releases the
 * statement, renews the stamps of the suspended tables and only then commits.
 */
#include "programs/import/TableWriter.h"

#include "data/EngineError.h"
#include "data/Schema.h"
#include "data/TableStamps.h"

#include <QStringList>

namespace Import {
namespace {

// How long the import waits for a program that is writing to the file.
constexpr int BusyTimeoutMs = 10000;

// A view of that name also counts, and the checks in switchTo then run against it.
bool tableExists(const SqliteDb& db, const QString& table)
{
    // SQLite's names ignore ASCII letter case.
    SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"));
    query.bindText(1, table);
    return query.step();
}

} // namespace

TableWriter::TableWriter(const QString& databasePath, const QString& table, bool replace)
    : m_table(table)
{
    m_db.open(databasePath, SqliteDb::Access::ReadWrite);
    m_db.setBusyTimeout(BusyTimeoutMs);
    // The rows of a whole dictionary stay in memory until the commit instead of being written
    // early into the file.
    m_db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    m_transaction.emplace(m_db, SqliteTransaction::Lock::Immediate);
    switchTo(table, replace);
}

void TableWriter::switchTo(const QString& table, bool replace)
{
    // The old statement is released before m_table changes, so if a check below throws, no
    // statement is left inserting into the previous table.
    m_insert = SqliteStatement();
    m_table = table;
    if (tableExists(m_db, table)) {
        Schema::requireRowIds(m_db, table);
        requireColumns(table);
    } else {
        Schema::createDictionaryTable(m_db, table);
    }
    // The table's rows go in without its stamp's triggers, which would fire for every row; the
    // commit gives it a new stamp.
    if (TableStamps::of(m_db, table)) {
        TableStamps::suspend(m_db, table);
        m_suspended.append(table);
    }
    // The delete runs inside the transaction, so a writer that never commits brings the old rows
    // back.
    if (replace)
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table)));
    m_insert = m_db.prepare(QStringLiteral("INSERT INTO %1 (f_kelime, f_tur, f_aciklama, f_resim) "
                                           "VALUES (?, ?, ?, ?)")
                                .arg(quoteIdentifier(table)));
}

void TableWriter::requireColumns(const QString& table)
{
    SqliteStatement info =
        m_db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    QStringList columns;
    // Column 1 of table_info is the column's name. It is lower-cased because SQLite compares names
    // without regard to case.
    while (info.step())
        columns.append(info.text(1).toLower());
    for (const char* column : {"id", "f_kelime", "f_tur", "f_aciklama", "f_resim"}) {
        if (!columns.contains(QLatin1String(column)))
            throw EngineError(QStringLiteral("%1 tablosunda \"%2\" sütunu yok")
                                  .arg(table, QLatin1String(column)));
    }
}

void TableWriter::add(const QString& headword, const QByteArray& rtf)
{
    insert(headword, rtf.size(), [&] {
        bindTextOrNull(1, headword);
        m_insert.bindNull(2);
        // RTF is written in ASCII: its bytes are its UTF-8.
        m_insert.bindUtf8Text(3, rtf);
        m_insert.bindNull(4);
    });
}

void TableWriter::add(const QString& headword, const QString& kind, const QString& description,
                      const QByteArray& picture)
{
    // The size appears only in the error message. For example, "ağaç" is 6 UTF-8 bytes, and with a
    // 100-byte picture the size is 106.
    insert(headword, description.toUtf8().size() + picture.size(), [&] {
        bindTextOrNull(1, headword);
        bindTextOrNull(2, kind);
        bindTextOrNull(3, description);
        m_insert.bindBlob(4, picture);
    });
}

void TableWriter::bindTextOrNull(int index, const QString& text)
{
    // A null QString becomes SQL NULL, while an empty but non-null one is stored as ''.
    if (text.isNull())
        m_insert.bindNull(index);
    else
        m_insert.bindText(index, text);
}

void TableWriter::insert(const QString& headword, qint64 size, const std::function<void()>& bind)
{
    try {
        bind();
        m_insert.step();
    } catch (const EngineError& error) {
        // Every other error passes through unchanged.
        if (error.cause() != EngineError::Cause::TooBig)
            throw;
        throw EngineError(QStringLiteral("«%1» girdisi veritabanına sığmayacak kadar büyük "
                                         "(açıklaması %2 bayt): %3")
                              .arg(headword, QString::number(size), error.message()),
                          EngineError::Cause::TooBig);
    }
    // The reset lets the statement take the next row's bindings.
    m_insert.reset();
}

void TableWriter::commit()
{
    m_insert = SqliteStatement();
    for (const QString& table : std::as_const(m_suspended))
        TableStamps::renew(m_db, table);
    m_transaction->commit();
}

// This counts m_table, the table of the last switchTo, including rows that are not yet committed.
qint64 TableWriter::rowCount() const
{
    SqliteStatement count =
        m_db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(m_table)));
    count.step();
    return count.integer(0);
}

} // namespace Import
