/*
 * Tests the import of Jet database files into a Kavrel target database, both in process through
 * Import::importDictionary and through the built command-line program run with QProcess. Each test
 * writes its source file with JetFixture into one temporary directory that the whole test object
 * shares. It then builds a fresh FixtureDatabase as the target and reads the target back with
 * JetCases to count or compare rows. Tests that expect a refusal hash the target before and after
 * the run, so a failed import must leave that file byte for byte unchanged. Rows whose source
 * comes from an outside corpus are skipped when that corpus is not available.
 */
#include "data/EngineError.h"
#include "programs/import/Importer.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/OutsideData.h"
#include "tests/unit/legacy/JetCases.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// kavrel-import on the old program's Jet databases: every kind of table read back value for
// value from the target, and the program's own messages and exit codes.
class TestImportJet : public QObject {
    Q_OBJECT
private slots:
    void importsEveryValue_data();
    void importsEveryValue();
    void importsOneDictionaryOrAll();
    void commandLine_data();
    void commandLine();
    void warnsOfDeclaredCountsThatDiffer();
    void refusesAnotherProgramsDatabase_data();
    void refusesAnotherProgramsDatabase();

private:
    // Writes the given tables into a new file in m_dir and returns its path. The counter gives
    // each call its own name (eski1.mdb, eski2.mdb, ...), so no two fixtures share a file.
    QString writeFixture(const QList<JetFixture::Table>& tables);
    // Lives as long as the test object, so every fixture file stays on disk until all test
    // functions have run.
    QTemporaryDir m_dir;
    int m_files = 0;
};

namespace {

// Outcome of one run of the import program. A default Run, with exitCode -1 and empty texts,
// stands for a run that timed out or did not exit normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runImport(const QStringList& arguments)
{
    QProcess process;
    // KAVREL_IMPORT_BIN must be a string literal naming the program to start. The arguments go to
    // it directly, with no shell between.
    process.start(QStringLiteral(KAVREL_IMPORT_BIN), arguments);
    // Waits up to 100 seconds. On a timeout or a crash the default Run comes back, and its -1
    // matches none of the exit codes (0 or 2) that the tests expect, so the comparison fails.
    if (!process.waitForFinished(100000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read once the process has ended and are decoded as UTF-8, because the
    // program's messages hold non-ASCII letters.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Builds one source row whose description is minimal RTF holding the headword; for example,
// entry(1, "not") has the description {\rtf1 not}. Every other field is the same for every row.
JetFixture::Row entry(qint64 id, const QString& headword)
{
    return {id, headword, u"isim"_qs, u"{\\rtf1 %1}"_qs.arg(headword), QByteArray("BM12"),
            {}, false};
}

} // namespace

QString TestImportJet::writeFixture(const QList<JetFixture::Table>& tables)
{
    const QString path = m_dir.filePath(u"eski%1.mdb"_qs.arg(++m_files));
    JetFixture::write(path, tables);
    return path;
}

// One data row for each case that JetCases::all() lists, each case a single table.
void TestImportJet::importsEveryValue_data()
{
    QTest::addColumn<JetFixture::Table>("table");
    for (const JetCases::Case& c : JetCases::all())
        QTest::newRow(c.name) << c.table;
}

void TestImportJet::importsEveryValue()
{
    QFETCH(JetFixture::Table, table);
    const QString source = writeFixture({table});
    // The source's hash is taken before the import and compared at the end, so the import must
    // never write to the file it reads.
    const QByteArray before = JetFixture::sha256(source);
    FixtureDatabase target;
    Import::Options options;
    options.databasePath = target.path();
    options.sourcePath = source;
    qint64 told = 0;
    const Import::Result result =
        Import::importDictionary(options, [&](qint64 done, qint64) { told = done; }, {});
    // Only the rows that liveRows returns for the table are expected. The added count, the
    // progress count and the read-back are all checked against them.
    const QList<JetFixture::Row> live = JetFixture::liveRows(table);
    QCOMPARE(result.added, live.size());
    QCOMPARE(told, live.size());
    QVERIFY(result.warnings.isEmpty());
    // New rows take the target's next ids; the values are the old file's.
    const QString different =
        JetCases::difference(JetCases::readBack(target.path(), table.name), live, false);
    QVERIFY2(different.isEmpty(), qPrintable(different));
    QCOMPARE(JetFixture::sha256(source), before);
}

void TestImportJet::importsOneDictionaryOrAll()
{
    // Two tables the importer knows, plus Notlarım, which it does not know and must report in a
    // warning instead of importing.
    const QString source =
        writeFixture({{u"t_diger"_qs, {entry(1, u"benim"_qs), entry(2, u"sözcüğüm"_qs)}},
                      {u"t_genel"_qs, {entry(1, u"genel"_qs)}},
                      {u"Notlarım"_qs, {entry(1, u"not"_qs)}}});
    FixtureDatabase target;
    // The target's t_diger already holds one row, önceki. An import that adds leaves 1 + 2 = 3
    // rows there; one that replaces leaves 2.
    target.createTable(u"t_diger"_qs);
    target.insertWords(u"t_diger"_qs, {u"önceki"_qs});

    Import::Options one;
    one.databasePath = target.path();
    one.sourcePath = source;
    // The caption selects a single dictionary, and result.table shows that it resolves to t_diger,
    // so this first call leaves t_genel out.
    one.caption = u"Sizin Ekledikleriniz"_qs;
    Import::Result result = Import::importDictionary(one, [](qint64, qint64) {}, {});
    QCOMPARE(result.table, u"t_diger"_qs);
    QCOMPARE(result.added, 2);
    QCOMPARE(result.warnings,
             QStringList{u"«Notlarım» tablosu bilinen bir sözlüğün değil; aktarılmadı"_qs});
    QCOMPARE(JetCases::readBack(target.path(), u"t_diger"_qs).size(), 3);

    // The copy keeps both paths. Clearing the caption imports every known table, and replace makes
    // each imported table hold only the source's rows.
    Import::Options all = one;
    all.caption.clear();
    all.replace = true;
    result = Import::importDictionary(all, [](qint64, qint64) {}, {});
    // 2 rows of t_diger plus 1 of t_genel make 3 added.
    QCOMPARE(result.added, 3);
    const QList<LegacyRow> own = JetCases::readBack(target.path(), u"t_diger"_qs);
    QCOMPARE(own.size(), 2);
    // The earlier row önceki is gone, and the first row is the source's first entry.
    QCOMPARE(own.first().headword, u"benim"_qs);
    QCOMPARE(JetCases::readBack(target.path(), u"t_genel"_qs).size(), 1);
}

void TestImportJet::commandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // ownRows is the row count of t_diger after the run, and the target starts with one row there.
    // So 3 means two rows were added, 2 means the table was replaced, and 1 means it was left
    // alone.
    QTest::addColumn<int>("ownRows");
    // With no --bicim the program recognises the Jet file by its header; naming the mdb format
    // gives the same result.
    QTest::newRow("every dictionary, recognised by its header")
        << QStringList() << 0 << u"3 girdi eklendi: bütün sözlükler"_qs << u""_qs << 3;
    QTest::newRow("every dictionary, named format")
        << QStringList{u"--bicim"_qs, u"mdb"_qs} << 0 << u"3 girdi eklendi: bütün sözlükler"_qs
        << u""_qs << 3;
    QTest::newRow("one dictionary")
        << QStringList{u"--sozluk"_qs, u"Sizin Ekledikleriniz"_qs} << 0
        << u"2 girdi eklendi: «Sizin Ekledikleriniz» (t_diger)"_qs << u""_qs << 3;
    QTest::newRow("replacing") << QStringList{u"--sozluk"_qs, u"Sizin Ekledikleriniz"_qs,
                                              u"--degistir"_qs}
                               << 0 << u"2 girdi eklendi"_qs << u""_qs << 2;
    // The message shows this caption maps to t_terim_tip. The fixture has no such table, so the
    // run ends with exit code 2 and the target keeps its one row.
    QTest::newRow("a dictionary the file does not hold")
        << QStringList{u"--sozluk"_qs, u"Tıp Terimleri"_qs} << 2 << u""_qs
        << u"kaynakta t_terim_tip tablosu yok; veritabanı değişmedi"_qs << 1;
    // Forcing the tab format onto a Jet file also fails with exit code 2 before the target
    // changes.
    QTest::newRow("read as a tab file")
        << QStringList{u"--bicim"_qs, u"tab"_qs, u"--sozluk"_qs, u"Sizin Ekledikleriniz"_qs} << 2
        << u""_qs << u"veritabanı değişmedi"_qs << 1;
}

void TestImportJet::commandLine()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, ownRows);
    // No unknown table here, so successful runs print no warning, and their expected err is empty.
    const QString source =
        writeFixture({{u"t_diger"_qs, {entry(1, u"benim"_qs), entry(2, u"sözcüğüm"_qs)}},
                      {u"t_genel"_qs, {entry(1, u"genel"_qs)}}});
    FixtureDatabase target;
    target.createTable(u"t_diger"_qs);
    target.insertWords(u"t_diger"_qs, {u"önceki"_qs});
    const QByteArray before = JetFixture::sha256(target.path());

    const Run run =
        runImport(QStringList{u"--veritabani"_qs, target.path()} + options + QStringList{source});
    QCOMPARE(run.exitCode, exitCode);
    // The output only has to contain the expected text. An empty expectation always matches, so
    // those rows check nothing on that stream.
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(JetCases::readBack(target.path(), u"t_diger"_qs).size(), ownRows);
    // After a failure the target file must be byte for byte what it was before the run.
    if (exitCode != 0)
        QCOMPARE(JetFixture::sha256(target.path()), before);
}

// Tables whose definitions declare other row counts than they hold: every row goes in, and each
// table's counts are told.
void TestImportJet::warnsOfDeclaredCountsThatDiffer()
{
    const QString source = m_dir.filePath(u"sayilar.mdb"_qs);
    // A named fixture whose table definitions declare row counts that differ from the rows they
    // hold.
    JetFixture::writeNamed(u"forged-row-counts"_qs, source);
    FixtureDatabase target;
    // No format or dictionary option is given, so every known table is imported.
    const Run run = runImport({u"--veritabani"_qs, target.path(), source});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u"15 girdi eklendi: bütün sözlükler"_qs), qPrintable(run.out));
    // The third countWarning argument matches the rows read back (6 for t_diger, 2 for t_genel),
    // and 7 + 6 + 2 = 15 is the total reported. Every row held is imported, whatever count is
    // declared.
    for (const QString& warning :
         {JetCases::countWarning(u"t_kavrel_turkce_ingilizce"_qs, 4, 7),
          JetCases::countWarning(u"t_diger"_qs, 9, 6), JetCases::countWarning(u"t_genel"_qs, 0, 2)})
        QVERIFY2(run.err.contains(u"uyarı: "_qs + warning), qPrintable(run.err));
    QCOMPARE(JetCases::readBack(target.path(), u"t_diger"_qs).size(), 6);
    QCOMPARE(JetCases::readBack(target.path(), u"t_genel"_qs).size(), 2);
}

void TestImportJet::refusesAnotherProgramsDatabase_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("corpusFile");
    QTest::addColumn<QString>("tables");
    // Generated rows name a fixture and no corpus file; corpus rows leave fixture empty and name a
    // file in the outside jet corpus. The tables column is the tail of the expected message:
    // either the file's table names or the text for a file with no tables.
    QTest::newRow("other tables") << u"other-tables"_qs << QString()
                                  << u"dosyadaki tablolar: «Müşteriler», «Siparişler»"_qs;
    QTest::newRow("no tables") << u"no-tables"_qs << QString() << u"dosyada hiç tablo yok"_qs;
    QTest::newRow("rows in unknown tables")
        << u"rows-in-unknown-tables"_qs << QString()
        << u"dosyadaki tablolar: «Eski Notlarım», «Müşteriler»"_qs;
    QTest::newRow("an empty Access file")
        << QString() << u"emptyJet4.mdb"_qs << u"dosyada hiç tablo yok"_qs;
    QTest::newRow("an Access file with queries")
        << QString() << u"queryTestV2003.mdb"_qs
        << u"dosyadaki tablolar: «Table1», «Table2», «Table3»"_qs;
    QTest::newRow("an Access file with compressed text")
        << QString() << u"testUnicodeCompV2003.mdb"_qs << u"dosyadaki tablolar: «Table»"_qs;
}

// Another program's Access file is refused with the tables it holds named, whether or not they
// hold rows, and the database is left as it was.
void TestImportJet::refusesAnotherProgramsDatabase()
{
    QFETCH(QString, fixture);
    QFETCH(QString, corpusFile);
    QFETCH(QString, tables);
    QString source;
    if (!fixture.isEmpty()) {
        source = m_dir.filePath(u"%1.mdb"_qs.arg(fixture));
        JetFixture::writeNamed(fixture, source);
    } else {
        // An empty path means the corpus is not available, and the row is skipped with the reason
        // given.
        const QString corpus = OutsideData::corpus(u"jet"_qs);
        if (corpus.isEmpty())
            QSKIP(OutsideData::corpusMissing(u"jet"_qs).constData());
        source = QDir(corpus).filePath(corpusFile);
    }
    FixtureDatabase target;
    // The target holds a row, so any change the refused import made would show in the hash.
    target.createTable(u"t_diger"_qs);
    target.insertWords(u"t_diger"_qs, {u"önceki"_qs});
    const QByteArray before = JetFixture::sha256(target.path());

    const Run run = runImport({u"--veritabani"_qs, target.path(), source});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // The expected message starts with the source path, then the fixed reason, then the row's
    // tables text.
    const QString reason =
        source + u": Dosyada Kavrel'in sözlük tablolarından hiçbiri yok; "_qs + tables;
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(JetFixture::sha256(target.path()), before);
}

// Runs with a non-GUI application object; nothing in these tests draws or lays out text.
QTEST_GUILESS_MAIN(TestImportJet)
#include "tst_importjet.moc"
