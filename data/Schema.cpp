#include "data/Schema.h"

#include "data/Catalogue.h"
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
    SqliteTransaction transaction(db);
    for (const QString& table : Catalogue::tables())
        createDictionaryTable(db, table);
    transaction.commit();
}

} // namespace Schema
