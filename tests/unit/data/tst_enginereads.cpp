#include "tests/unit/data/EngineFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>
#include <functional>

Q_DECLARE_METATYPE(RowState)

namespace {

// Overwrites bytes of the file's second page, where the dictionary table's root page lies.
void damageSecondPage(const FixtureDatabase& fixture, int offset)
{
    constexpr int pageSize = 4096;
    QRandomGenerator random(7);
    QByteArray noise(64, '\0');
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QFile file(fixture.path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(pageSize + offset));
    QCOMPARE(file.write(noise), noise.size());
}

} // namespace

// A result is one committed version of the file. Rows are read from the file when they are shown;
// what the list shows of a row and what the current row's fields hold come from the same read.
class TestEngineReads : public QObject {
    Q_OBJECT
private slots:
    void rowsChangedAfterTheSearch_data();
    void rowsChangedAfterTheSearch();
    void moveToFindsTheSameRow_data() { rowsChangedAfterTheSearch_data(); }
    void moveToFindsTheSameRow();
    void damagedPageReportedOncePerResult_data();
    void damagedPageReportedOncePerResult();
    void tablesWithoutRowIdsRefused_data();
    void tablesWithoutRowIdsRefused();
    void fileReplacedBetweenSearches_data();
    void fileReplacedBetweenSearches();
};

void TestEngineReads::rowsChangedAfterTheSearch_data()
{
    QTest::addColumn<QString>("otherProgram");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("current");

    // «kitap» has the key 2; «kalem», current, keeps its place in the new version's list.
    QTest::newRow("unchanged") << QString()
                               << QStringList{u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs} << 0;
    QTest::newRow("deleted") << u"DELETE FROM %1 WHERE id = 2"_qs
                             << QStringList{u"kalem"_qs, u"kitapçı dükkanı"_qs} << 0;
    QTest::newRow("renamed") << u"UPDATE %1 SET f_kelime = 'DEĞİŞTİ', f_aciklama = 'yeni' "
                                "WHERE id = 2"_qs
                             << QStringList{u"DEĞİŞTİ"_qs, u"kalem"_qs, u"kitapçı dükkanı"_qs} << 1;
    QTest::newRow("key reused")
        << u"DELETE FROM %1 WHERE id = 2; INSERT INTO %1 (id, f_kelime, f_aciklama) VALUES (2, 'zehir', 'z')"_qs
        << QStringList{u"kalem"_qs, u"kitapçı dükkanı"_qs, u"zehir"_qs} << 0;
    QTest::newRow("another row's description")
        << u"UPDATE %1 SET f_aciklama = 'yeni' WHERE id = 3"_qs
        << QStringList{u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs} << 0;
}

// Another program commits while the result is open. Until the next move the list shows the
// result's version, and a row read meanwhile, whose version is gone, shows empty; the move
// selects the rows again in the new version, tells the controls of the new result, keeps the
// current row current and moves from it.
void TestEngineReads::rowsChangedAfterTheSearch()
{
    QFETCH(QString, otherProgram);
    QFETCH(QStringList, after);
    QFETCH(int, current);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs});
    Engine engine(fixture);
    engine.open();
    if (!otherProgram.isEmpty())
        fixture.exec(otherProgram.arg(kTable));

    // The list, before a move: the version that was searched.
    const QStringList before{u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(engine.results.index(row).data().toString(), before.at(row));
        QCOMPARE(engine.results.index(row).data(ResultModel::RowStateRole).value<RowState>(),
                 RowState::Present);
    }
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"kalem"_qs);

    engine.journal.clear();
    engine.results.moveBy(1);
    const QStringList told = otherProgram.isEmpty() ? QStringList{u"list:row"_qs}
                                                    : QStringList{u"list:reset"_qs, u"list:row"_qs};
    QCOMPARE(engine.journal, told);
    QCOMPARE(engine.query.recordCount(), after.size());
    QCOMPARE(engine.query.currentIndex(), current + 1);
    QStringList shown;
    for (int row = 0; row < engine.results.rowCount(); ++row) {
        shown.append(engine.results.index(row).data().toString());
        QCOMPARE(engine.results.index(row).data(ResultModel::RowStateRole).value<RowState>(),
                 RowState::Present);
    }
    QCOMPARE(shown, after);
    // The current row, read in the same version.
    const QString headword = after.at(current + 1);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), headword);
    SqliteDb reader(fixture.path(), SqliteDb::Access::ReadOnly);
    SqliteStatement stored =
        reader.prepare(u"SELECT f_aciklama FROM %1 WHERE f_kelime = ?"_qs.arg(kTable));
    stored.bindText(1, headword);
    QVERIFY(stored.step());
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), stored.text(0));
}

// A move to a row of the list after another program's commit goes to the same entry in the new
// version: «kitapçı dükkanı», the third row that the list showed.
void TestEngineReads::moveToFindsTheSameRow()
{
    QFETCH(QString, otherProgram);
    QFETCH(QStringList, after);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs});
    Engine engine(fixture);
    engine.open();
    if (!otherProgram.isEmpty())
        fixture.exec(otherProgram.arg(kTable));
    engine.results.moveTo(2);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"kitapçı dükkanı"_qs);
    QCOMPARE(engine.query.currentIndex(), after.indexOf(u"kitapçı dükkanı"_qs));
}

void TestEngineReads::damagedPageReportedOncePerResult_data()
{
    QTest::addColumn<int>("offset");
    // SQLite notices a broken page header on every read of the page; broken cell pointers send
    // reads to other rows' pages, which then find no row, and SQLite notices nothing.
    QTest::newRow("page header") << 0;
    QTest::newRow("cell pointers") << 16;
}

void TestEngineReads::damagedPageReportedOncePerResult()
{
    QFETCH(int, offset);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    QStringList words;
    for (int i = 0; i < 1026; ++i)
        words.append(QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')));
    fixture.insertWords(kTable, words);
    damageSecondPage(fixture, offset);

    Engine engine(fixture);
    for (int search = 0; search < 2; ++search) {
        // The open and each move read the row that becomes current.
        int errors = 0;
        const auto reading = [&](const ResultModel::Failure& failure) {
            if (failure) {
                QCOMPARE(*failure, u"database disk image is malformed"_qs);
                ++errors;
            }
        };
        engine.results.close();
        reading(engine.open());
        // The headword index is whole: every row is listed.
        QCOMPARE(engine.query.recordCount(), words.size());
        int unreadable = 0;
        for (int i = 0; i < engine.query.recordCount(); ++i) {
            reading(engine.results.moveTo(i));
            const QString headword = engine.query.fieldText(u"f_kelime"_qs);
            // A row reads whole, or is known to be unreadable; it never reads as a blank row.
            const RowState state = engine.query.currentState();
            if (state == RowState::Unreadable) {
                QCOMPARE(headword, QString());
                ++unreadable;
            } else {
                QCOMPARE(state, RowState::Present);
                QCOMPARE(headword, words.at(i));
            }
        }
        QCOMPARE(errors, 1);
        QVERIFY(unreadable > 0);
    }
}

void TestEngineReads::tablesWithoutRowIdsRefused_data()
{
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("message");

    QTest::newRow("view") << u"CREATE VIEW T_Diger AS SELECT * FROM %1"_qs
                          << u"t_diger is a view; a dictionary must be a table with row ids"_qs;
    QTest::newRow("without rowid")
        << u"CREATE TABLE t_diger (id INTEGER PRIMARY KEY, f_kelime TEXT, f_tur TEXT, "
           "f_aciklama TEXT, f_resim BLOB) WITHOUT ROWID; "
           "INSERT INTO t_diger SELECT * FROM %1"_qs
        << u"t_diger is a WITHOUT ROWID table; a dictionary must be a table with row ids"_qs;
}

// The result keys its rows by row id; a view or a table without row ids is refused at the search
// rather than listed with rows that cannot be read.
void TestEngineReads::tablesWithoutRowIdsRefused()
{
    QFETCH(QString, create);
    QFETCH(QString, message);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs});
    fixture.exec(create.arg(kTable));
    Engine engine(fixture);
    QCOMPARE(engine.openError(u"t_diger"_qs), message);
    QVERIFY(!engine.query.isActive());
    // The views learn only that no result is open.
    QCOMPARE(engine.journal, QStringList{u"list:close"_qs});
    engine.open();
    QCOMPARE(engine.headwords(), (QStringList{u"kalem"_qs, u"kitap"_qs}));
}

void TestEngineReads::fileReplacedBetweenSearches_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("another file renamed over it") << false;
    QTest::newRow("another file's bytes written into it") << true;
}

// Another database put where the open file was, with the same change counter, which SQLite
// trusts to tell whether what it has read is still current: the next search shows the new file.
void TestEngineReads::fileReplacedBetweenSearches()
{
    QFETCH(bool, inPlace);

    FixtureDatabase old;
    old.createTable(kTable);
    old.insertWords(kTable, {u"eski"_qs});
    FixtureDatabase replacement;
    replacement.createTable(kTable);
    replacement.insertWords(kTable, {u"yeni"_qs});
    Engine engine(old);
    engine.open();
    QCOMPARE(engine.headwords(), QStringList{u"eski"_qs});

    QFile oldFile(old.path());
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldHeader = oldFile.read(100);
    oldFile.close();
    QFile file(replacement.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The file change counter, and the counter that the page count is valid for.
    for (const int at : {24, 92})
        bytes.replace(at, 4, oldHeader.mid(at, 4));
    if (inPlace) {
        QVERIFY(oldFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(oldFile.write(bytes), bytes.size());
        oldFile.close();
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(std::rename(QFile::encodeName(replacement.path()).constData(),
                             QFile::encodeName(old.path()).constData()),
                 0);
    }

    engine.results.close();
    engine.open();
    QCOMPARE(engine.headwords(), QStringList{u"yeni"_qs});
}

QTEST_GUILESS_MAIN(TestEngineReads)
#include "tst_enginereads.moc"
