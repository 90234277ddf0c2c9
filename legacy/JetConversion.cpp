#include "legacy/JetConversion.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Schema.h"
#include "data/Sqlite.h"
#include "legacy/DictionaryTables.h"
#include "legacy/FileSync.h"

#include <QFileInfo>
#include <QSet>

namespace JetConversion {
namespace {

void collectCaptions(const CatalogueNode& node, QHash<QString, QString>& captions)
{
    if (node.isLeaf() && !captions.contains(node.table))
        captions.insert(node.table, node.caption);
    for (const CatalogueNode& child : node.children)
        collectCaptions(child, captions);
}

void bindText(SqliteStatement& statement, int index, const QString& value)
{
    if (value.isNull())
        statement.bindNull(index);
    else
        statement.bindText(index, value);
}

qint64 countRows(const SqliteDb& db, const QString& table)
{
    SqliteStatement count =
        db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
    count.step();
    return count.integer(0);
}

// The catalogue's tables that the old file holds, in the catalogue's order.
QStringList tablesToCopy(const QStringList& sourceTables)
{
    QStringList copied;
    for (const QString& table : Catalogue::tables()) {
        if (!DictionaryTables::nameIn(sourceTables, table).isEmpty())
            copied.append(table);
    }
    return copied;
}

// Inserts one row of the old file. An id that the old file holds twice, or none, is given a new
// one: the row is kept.
void insertRow(SqliteStatement& insert, const LegacyRow& row, QSet<qint64>& ids)
{
    if (row.id && !ids.contains(*row.id)) {
        ids.insert(*row.id);
        insert.bindInt(1, *row.id);
    } else {
        insert.bindNull(1);
    }
    bindText(insert, 2, row.headword);
    bindText(insert, 3, row.kind);
    bindText(insert, 4, row.description);
    insert.bindBlob(5, row.picture);
    insert.step();
    insert.reset();
}

// Copies the old file's table `name` into `table`, telling the progress before it starts and
// after each row: the rows copied.
qint64 copyTable(LegacyDatabase& source, const QString& name, SqliteDb& db, const QString& table,
                 Progress step, const ProgressCallback& progress)
{
    if (!progress(step))
        throw Stopped{};
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (id, f_kelime, f_tur, f_aciklama, f_resim) "
                                  "VALUES (?, ?, ?, ?, ?)")
                       .arg(quoteIdentifier(table)));
    QSet<qint64> ids;
    source.readTable(name, [&](const LegacyRow& row) {
        insertRow(insert, row, ids);
        ++step.done;
        // The count that the table's definition declares may be short of its rows.
        step.total = qMax(step.total, step.done);
        if (!progress(step))
            throw Stopped{};
    });
    return step.done;
}

// Reads the written file back: each table must hold the rows that were copied into it.
void checkRowCounts(const QString& target, const Outcome& outcome)
{
    SqliteDb check(target, SqliteDb::Access::ReadOnly);
    for (const QString& table : Catalogue::tables()) {
        const qint64 want = outcome.rows.value(table, 0);
        const qint64 have = countRows(check, table);
        if (have != want)
            throw EngineError(QStringLiteral("«%1» sözlüğünde %2 girdi olmalı, dönüştürülen "
                                             "dosyada %3 var")
                                  .arg(captionOf(table))
                                  .arg(want)
                                  .arg(have));
    }
}

} // namespace

QString captionOf(const QString& table)
{
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> all;
        collectCaptions(Catalogue::root(), all);
        return all;
    }();
    return captions.value(table, table);
}

Outcome convert(LegacyDatabase& source, const QString& target, const ProgressCallback& progress)
{
    if (QFileInfo(target).size() > 0)
        throw EngineError(QStringLiteral("%1 zaten var").arg(target));
    const QStringList sourceTables = source.tables();
    DictionaryTables::requireAny(sourceTables);
    Outcome outcome;
    const QStringList copied = tablesToCopy(sourceTables);
    outcome.unknownTables = DictionaryTables::unknown(sourceTables);

    {
        SqliteDb db(target, SqliteDb::Access::Create);
        // The file is not in its place until it is complete and synced: a journal would only slow
        // the writing, and a crash leaves a file that is thrown away.
        db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        SqliteTransaction transaction(db);
        for (const QString& table : Catalogue::tables())
            db.exec(Schema::createTableSql(table));

        for (int t = 0; t < copied.size(); ++t) {
            const QString& table = copied[t];
            const QString name = DictionaryTables::nameIn(sourceTables, table);
            const Progress start{captionOf(table), t + 1, int(copied.size()), 0,
                                 source.rowCount(name)};
            outcome.rows.insert(table, copyTable(source, name, db, table, start, progress));
        }
        outcome.warnings = source.warnings();
        for (const QString& table : Catalogue::tables())
            db.exec(Schema::createIndexSql(table));
        transaction.commit();
    }
    syncFile(target);
    checkRowCounts(target, outcome);
    return outcome;
}

} // namespace JetConversion
