/*
 * Builds the SQL for a dictionary table and its headword index, and runs it for one table or for
 * every catalogue table in a single transaction. It also checks that an existing table has row
 * ids.
 */
#include "data/Schema.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Sqlite.h"

namespace Schema {

QString createTableSql(const QString& table)
{
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "  id         INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                          "  f_kelime   VARCHAR(50),\n"
                          "  f_tur      VARCHAR(255),\n"
                          "  f_aciklama TEXT,\n"
                          "  f_resim    BLOB\n"
                          ")")
        .arg(quoteIdentifier(table));
}

QString createIndexSql(const QString& table)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (f_kelime)")
        .arg(quoteIdentifier(table + QStringLiteral("_kelime")), quoteIdentifier(table));
}

void createDictionaryTable(SqliteDb& db, const QString& table)
{
    db.exec(createTableSql(table));
    db.exec(createIndexSql(table));
}

void createAllDictionaryTables(SqliteDb& db)
{
    // A CREATE that throws skips the commit, so no partial set of tables is committed.
    SqliteTransaction transaction(db);
    for (const QString& table : Catalogue::tables())
        createDictionaryTable(db, table);
    transaction.commit();
}

void requireRowIds(SqliteDb& db, const QString& table)
{
    SqliteStatement list =
        db.prepare(QStringLiteral("PRAGMA table_list(%1)").arg(quoteIdentifier(table)));
    if (!list.step())
        throw EngineError(QStringLiteral("no such table: %1").arg(table));
    const QString type = list.text(2);
    QString kind;
    if (type != QLatin1String("table"))
        kind = QStringLiteral("a ") + type;
    else if (list.integer(4) != 0)
        kind = QStringLiteral("a WITHOUT ROWID table");
    if (!kind.isEmpty())
        throw EngineError(
            QStringLiteral("%1 is %2; a dictionary must be a table with row ids").arg(table, kind));
}

} // namespace Schema
