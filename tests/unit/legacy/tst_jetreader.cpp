/*
 * Writes each JetCases case into a Jet file beside one extra table outside the catalogue, then
 * reads it back through the reader and through the conversion to SQLite, comparing every live row
 * with the case. Fixtures share one temporary directory and are numbered by a counter that the
 * conversion tests reuse to name their targets. Further tests check that the unknown table is
 * reported while the new file still holds every catalogue table. They also check that a declared
 * row count differing from the real rows changes only the reported count and adds one warning.
 */
#include "data/Sqlite.h"
#include "legacy/JetConversion.h"
#include "legacy/MdbDatabase.h"
#include "tests/unit/legacy/JetCases.h"

#include <QTemporaryDir>
#include <QtTest>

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
    void takesTheRowsWhenTheDeclaredCountDiffers_data();
    void takesTheRowsWhenTheDeclaredCountDiffers();

private:
    QString writeFixture(const JetFixture::Table& table);
    // One directory for every test function of the object, removed along with it.
    QTemporaryDir m_dir;
    // Counts fixtures written, giving each one a distinct file name.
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

} // namespace

QString TestJetReader::writeFixture(const JetFixture::Table& table)
{
    // The counter is raised before use, so the first file is fixture1.mdb.
    const QString path = m_dir.filePath(u"fixture%1.mdb"_qs.arg(++m_files));
    JetFixture::Table other{unknownTable, {}};
    other.rows.append(JetFixture::Row{1, u"not"_qs, {}, u"bir not"_qs, {}, {}, false});
    // The case table comes first and the unknown one second; the reader tests depend on that
    // order.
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
    // With no other count declared, rowCount must equal the live rows.
    QCOMPARE(database->rowCount(table.name), JetFixture::liveRows(table).size());
    QList<LegacyRow> read;
    database->readTable(table.name, [&](const LegacyRow& row) { read.append(row); });
    const QString different = JetCases::difference(read, JetFixture::liveRows(table));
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
    // m_files still holds the number writeFixture just used, pairing each target with its fixture.
    const QString target = m_dir.filePath(u"converted%1.sqlite"_qs.arg(m_files));
    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
    qint64 told = 0;
    const JetConversion::Outcome outcome =
        JetConversion::convert(*database, target, [&](const JetConversion::Progress& progress) {
            told = progress.done;
            return true;
        });
    QCOMPARE(outcome.rows.value(table.name), JetFixture::liveRows(table).size());
    // The last progress reported must have reached every live row.
    QCOMPARE(told, JetFixture::liveRows(table).size());
    const QString different =
        JetCases::difference(JetCases::readBack(target, table.name), JetFixture::liveRows(table));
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

void TestJetReader::takesTheRowsWhenTheDeclaredCountDiffers_data()
{
    QTest::addColumn<JetFixture::Table>("table");
    for (const JetCases::Case& c : JetCases::all()) {
        const qint64 live = JetFixture::liveRows(c.table).size();
        // Three declared counts per case: zero, one short, and more than double. With 5 live rows
        // these are 0, 4 and 13.
        for (const qint64 declared : {qint64(0), live - 1, live * 2 + 3}) {
            JetFixture::Table table = c.table;
            table.declaredRows = declared;
            QTest::addRow("%s, %lld declared", c.name, declared) << table;
        }
    }
}

// Access leaves some files with a table definition that counts other rows than the table's
// pages hold: every row is taken, through the reader and through the conversion, with a warning
// that names both counts.
void TestJetReader::takesTheRowsWhenTheDeclaredCountDiffers()
{
    QFETCH(JetFixture::Table, table);
    const QString path = writeFixture(table);
    const QList<JetFixture::Row> live = JetFixture::liveRows(table);
    const QStringList warning{JetCases::countWarning(table.name, *table.declaredRows, live.size())};

    const std::unique_ptr<LegacyDatabase> database = openJetDatabase(path);
    // rowCount reports the declared count, while readTable still yields every live row.
    QCOMPARE(database->rowCount(table.name), *table.declaredRows);
    QList<LegacyRow> read;
    database->readTable(table.name, [&](const LegacyRow& row) { read.append(row); });
    const QString different = JetCases::difference(read, live);
    QVERIFY2(different.isEmpty(), qPrintable(different));
    QCOMPARE(database->warnings(), warning);

    const QString target = m_dir.filePath(u"declared%1.sqlite"_qs.arg(m_files));
    // The conversion gets a newly opened database, and its warnings must again be exactly the one
    // count warning.
    const JetConversion::Outcome outcome = JetConversion::convert(
        *openJetDatabase(path), target, [](const JetConversion::Progress& progress) {
            // The count told never falls behind the rows done.
            return progress.done <= progress.total;
        });
    QCOMPARE(outcome.rows.value(table.name), live.size());
    QCOMPARE(outcome.warnings, warning);
    const QString converted = JetCases::difference(JetCases::readBack(target, table.name), live);
    QVERIFY2(converted.isEmpty(), qPrintable(converted));
}

QTEST_GUILESS_MAIN(TestJetReader)
#include "tst_jetreader.moc"
