#include "data/Sqlite.h"
#include "legacy/JetConversion.h"
#include "legacy/MdbDatabase.h"
#include "tests/unit/legacy/JetCases.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(JetFixture::Table)

// Every kind of dictionary table read back value for value: through the reader, and through the
// conversion into the program's own database.
class TestJetReader : public QObject {
    Q_OBJECT
private slots:
    void readsEveryValue_data();
    void readsEveryValue();
    void convertsEveryValue_data();
    void convertsEveryValue();
    void reportsTablesTheCatalogueDoesNotKnow();

private:
    QString writeFixture(const JetFixture::Table& table);
    QTemporaryDir m_dir;
    int m_files = 0;
};

namespace {

// A table of no dictionary, as a user might have added with Access.
const QString unknownTable = u"Notlarım"_qs;

void addCases()
{
    QTest::addColumn<JetFixture::Table>("table");
    for (const JetCases::Case& c : JetCases::all())
        QTest::newRow(c.name) << c.table;
}

QString describe(const std::optional<qint64>& id, const QString& headword)
{
    return u"id %1, «%2»"_qs.arg(id ? QString::number(*id) : u"null"_qs, headword);
}

// Compares what was read with what was written, null for null, and names the first difference.
QString difference(const QList<LegacyRow>& read, const QList<JetFixture::Row>& written,
                   bool idsKept = true)
{
    if (read.size() != written.size())
        return u"%1 rows read, %2 written"_qs.arg(read.size()).arg(written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const LegacyRow& r = read[i];
        const JetFixture::Row& w = written[i];
        const QString where = u"row %1 (%2): "_qs.arg(i).arg(describe(w.id, w.headword));
        if (idsKept && r.id != w.id)
            return where + u"id %1"_qs.arg(r.id ? QString::number(*r.id) : u"null"_qs);
        const auto sameText = [](const QString& a, const QString& b) {
            return a.isNull() == b.isNull() && a == b;
        };
        if (!sameText(r.headword, w.headword))
            return where + u"headword «%1»"_qs.arg(r.headword);
        if (!sameText(r.kind, w.kind))
            return where + u"kind «%1» (null: %2)"_qs.arg(r.kind).arg(r.kind.isNull());
        if (!sameText(r.description, w.description))
            return where +
                   u"description of %1 characters (null: %2), not %3"_qs.arg(r.description.size())
                       .arg(r.description.isNull())
                       .arg(w.description.size());
        if (r.picture.isNull() != w.picture.isNull() || r.picture != w.picture)
            return where + u"picture of %1 bytes (null: %2), not %3"_qs.arg(r.picture.size())
                               .arg(r.picture.isNull())
                               .arg(w.picture.size());
    }
    return {};
}

QList<LegacyRow> readConverted(const QString& path, const QString& table)
{
    SqliteDb db(path, SqliteDb::Access::ReadOnly);
    SqliteStatement rows = db.prepare(
        u"SELECT id, f_kelime, f_tur, f_aciklama, f_resim FROM %1 ORDER BY id"_qs.arg(table));
    QList<LegacyRow> read;
    while (rows.step()) {
        LegacyRow row;
        row.id = rows.integer(0);
        for (auto [column, text] : {std::pair{1, &row.headword}, std::pair{2, &row.kind},
                                    std::pair{3, &row.description}}) {
            if (!rows.isNull(column))
                *text = rows.text(column).isNull() ? u""_qs : rows.text(column);
        }
        if (!rows.isNull(4)) {
            row.picture = rows.bytes(4);
            if (row.picture.isNull())
                row.picture = QByteArray("");
        }
        read.append(row);
    }
    return read;
}

} // namespace

QString TestJetReader::writeFixture(const JetFixture::Table& table)
{
    const QString path = m_dir.filePath(u"fixture%1.mdb"_qs.arg(++m_files));
    JetFixture::Table other{unknownTable, {}};
    other.rows.append(JetFixture::Row{1, u"not"_qs, {}, u"bir not"_qs, {}, {}, false});
    JetFixture::write(path, {table, other});
    return path;
}

void TestJetReader::readsEveryValue_data()
{
    addCases();
}

void TestJetReader::readsEveryValue()
{
    QFETCH(JetFixture::Table, table);
    const QString path = writeFixture(table);
    const QByteArray before = JetFixture::sha256(path);
    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
    QCOMPARE(database->tables(), QStringList({table.name, unknownTable}));
    QCOMPARE(database->rowCount(table.name), JetFixture::liveRows(table).size());
    QList<LegacyRow> read;
    database->readTable(table.name, [&](const LegacyRow& row) { read.append(row); });
    const QString different = difference(read, JetFixture::liveRows(table));
    QVERIFY2(different.isEmpty(), qPrintable(different));
    QCOMPARE(JetFixture::sha256(path), before);
}

void TestJetReader::convertsEveryValue_data()
{
    addCases();
}

void TestJetReader::convertsEveryValue()
{
    QFETCH(JetFixture::Table, table);
    const QString path = writeFixture(table);
    const QByteArray before = JetFixture::sha256(path);
    const QString target = m_dir.filePath(u"converted%1.sqlite"_qs.arg(m_files));
    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
    qint64 told = 0;
    const JetConversion::Outcome outcome =
        JetConversion::convert(*database, target, [&](const JetConversion::Progress& progress) {
            told = progress.done;
            return true;
        });
    QCOMPARE(outcome.rows.value(table.name), JetFixture::liveRows(table).size());
    QCOMPARE(told, JetFixture::liveRows(table).size());
    const QString different =
        difference(readConverted(target, table.name), JetFixture::liveRows(table));
    QVERIFY2(different.isEmpty(), qPrintable(different));
    QCOMPARE(JetFixture::sha256(path), before);
}

void TestJetReader::reportsTablesTheCatalogueDoesNotKnow()
{
    const QString path = writeFixture(JetCases::all().first().table);
    const QString target = m_dir.filePath(u"unknown.sqlite"_qs);
    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
    const JetConversion::Outcome outcome = JetConversion::convert(
        *database, target, [](const JetConversion::Progress&) { return true; });
    QCOMPARE(outcome.unknownTables, QStringList{unknownTable});
    // The new file holds every table of the catalogue, filled or not.
    SqliteDb db(target, SqliteDb::Access::ReadOnly);
    SqliteStatement count = db.prepare(
        u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 't\\_%' ESCAPE '\\'"_qs);
    QVERIFY(count.step());
    QCOMPARE(count.integer(0), 42);
}

QTEST_GUILESS_MAIN(TestJetReader)
#include "tst_jetreader.moc"
