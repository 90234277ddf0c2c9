#pragma once

#include "data/Sqlite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Import {

// Adds rows to one dictionary table of an existing database file, all in one transaction:
// nothing is kept before commit(), and a writer destroyed without it rolls everything back, so
// the file is left as it was, byte for byte. Every failure throws EngineError.
class TableWriter {
public:
    // Opens the file and takes its write lock (waiting a while for another program's), creates
    // the table when the file has none, checks that an existing one has the five columns and,
    // with `replace`, empties it.
    TableWriter(const QString& databasePath, const QString& table, bool replace);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // A row with the headword and the RTF description (ASCII, as the program's RTF writers make
    // it); f_tur and f_resim stay null. A value too big for the database is an error that names
    // the entry.
    void add(const QString& headword, const QByteArray& rtf);
    // A row with every value but the id, each null where it is a null string or byte array.
    void add(const QString& headword, const QString& kind, const QString& description,
             const QByteArray& picture);
    // Goes on in another table, in the same transaction: created, checked and emptied as the
    // first one.
    void switchTo(const QString& table, bool replace);
    void commit();

    // The rows that the table holds, as this transaction sees them.
    qint64 rowCount() const;

private:
    void requireColumns(const QString& table);
    void bindTextOrNull(int index, const QString& text);
    // Binds a row's values and inserts it; a value too big names the headword and the size.
    void insert(const QString& headword, qint64 size, const std::function<void()>& bind);

    // In this order: the statement goes first, then the transaction rolls back, then the
    // connection closes.
    QString m_table;
    // The tables whose stamp's triggers are dropped until the commit.
    QStringList m_suspended;
    SqliteDb m_db;
    std::optional<SqliteTransaction> m_transaction;
    SqliteStatement m_insert;
};

} // namespace Import
