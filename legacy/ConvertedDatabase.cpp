/*
 * Reads a converted SQLite copy of the old program's database, read-only, through the
 * LegacyDatabase interface. Table names and warnings are kept as given when it is opened. Row
 * counts and rows are queried from the file on each call. Rows come in id order, and empty text
 * and empty pictures stay distinct from nulls.
 */
#include "legacy/ConvertedDatabase.h"

#include "data/Sqlite.h"

namespace {

class ConvertedDatabase : public LegacyDatabase {
public:
    ConvertedDatabase(const QString& path, const QStringList& tables, const QStringList& warnings)
        : m_db(path, SqliteDb::Access::ReadOnly)
        , m_tables(tables)
        , m_warnings(warnings)
    {
    }

    QStringList tables() const override { return m_tables; }
    QStringList warnings() const override { return m_warnings; }

    qint64 rowCount(const QString& table) override
    {
        // The table name is spliced into the SQL text, so it is quoted as an identifier.
        SqliteStatement count =
            m_db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
        count.step();
        return count.integer(0);
    }

    void readTable(const QString& table, const std::function<void(const LegacyRow&)>& row) override
    {
        SqliteStatement rows = m_db.prepare(
            QStringLiteral("SELECT id, f_kelime, f_tur, f_aciklama, f_resim FROM %1 ORDER BY id")
                .arg(quoteIdentifier(table)));
        while (rows.step()) {
            LegacyRow read;
            read.id = rows.integer(0);
            // Columns 1, 2 and 3 fill headword, kind and description; a null column leaves its
            // field untouched.
            for (const auto& [column, text] :
                 {std::pair{1, &read.headword}, std::pair{2, &read.kind},
                  std::pair{3, &read.description}}) {
                // A value that is there, even empty, is not null.
                if (!rows.isNull(column))
                    *text = rows.text(column).isNull() ? QStringLiteral("") : rows.text(column);
            }
            if (!rows.isNull(4)) {
                read.picture = rows.bytes(4);
                // An empty blob can read back as a null QByteArray, so it is replaced with an
                // empty, non-null one to keep it apart from a null picture.
                if (read.picture.isNull())
                    read.picture = QByteArray("");
            }
            row(read);
        }
    }

private:
    SqliteDb m_db;
    QStringList m_tables;
    QStringList m_warnings;
};

} // namespace

std::unique_ptr<LegacyDatabase>
openConvertedDatabase(const QString& path, const QStringList& tables, const QStringList& warnings)
{
    return std::make_unique<ConvertedDatabase>(path, tables, warnings);
}
