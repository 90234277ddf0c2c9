#include "Schema.h"

#include "Sqlite.h"

namespace Schema {

const QStringList& dictionaryTables()
{
    static const QStringList tables = {
        QStringLiteral("t_kavrel_turkce_ingilizce"),
        QStringLiteral("t_kavrel_ingilizce_turkce"),
        QStringLiteral("t_kavrel_osmanlica_turkce"),
        QStringLiteral("t_kavrel_lazca_turkce"),
        QStringLiteral("t_kavrel_isim"),
        QStringLiteral("t_terim_ruya"),
        QStringLiteral("t_terim_mitoloji"),
        QStringLiteral("t_terim_uluslararasi"),
        QStringLiteral("t_terim_otomobil"),
        QStringLiteral("t_terim_hukuk"),
        QStringLiteral("t_terim_turku"),
        QStringLiteral("t_terim_tip"),
        QStringLiteral("t_terim_biyokimya"),
        QStringLiteral("t_terim_osmanlica"),
        QStringLiteral("t_terim_finans"),
        QStringLiteral("t_terim_pazarlama"),
        QStringLiteral("t_terim_avrupabirligi"),
        QStringLiteral("t_terim_insankaynaklari"),
        QStringLiteral("t_terim_bilgisayar"),
        QStringLiteral("t_terim_uydu"),
        QStringLiteral("t_terim_dosya"),
        QStringLiteral("t_terim_eticaret"),
        QStringLiteral("t_tarih_tarvenik"),
        QStringLiteral("t_tarih_almanak"),
        QStringLiteral("t_tarih_osmanli"),
        QStringLiteral("t_tarih_atasozu"),
        QStringLiteral("t_cografya_dunya"),
        QStringLiteral("t_cografya_turkiye"),
        QStringLiteral("t_cografya_hayvan"),
        QStringLiteral("t_bilim_adamlari"),
        QStringLiteral("t_bilim_fizik"),
        QStringLiteral("t_bilim_kimya"),
        QStringLiteral("t_bilim_biyoloji"),
        QStringLiteral("t_bilim_element"),
        QStringLiteral("t_bilim_ekoloji"),
        QStringLiteral("t_saglik_bitki"),
        QStringLiteral("t_saglik_hastalik"),
        QStringLiteral("t_saglik_yemek"),
        QStringLiteral("t_din_kuran"),
        QStringLiteral("t_genel_hafta"),
        QStringLiteral("t_genel"),
        QStringLiteral("t_diger"),
    };
    return tables;
}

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
    db.exec(QStringLiteral("BEGIN"));
    try {
        for (const QString& table : dictionaryTables())
            createDictionaryTable(db, table);
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace Schema
