#include "tests/support/SqliteLengthLimit.h"
#include "tests/unit/data/EngineFixture.h"

#include <QtTest>

namespace {

// The longest value that the connections of a test that lowers it may hold, in bytes.
constexpr int PictureLimit = 4000;

// The headwords of the rows that hold a picture, read through a connection of their own.
QStringList headwordsWithPicture(const FixtureDatabase& fixture)
{
    SqliteDb reader(fixture.path(), SqliteDb::Access::ReadOnly);
    SqliteStatement rows = reader.prepare(
        QStringLiteral("SELECT f_kelime FROM %1 WHERE f_resim IS NOT NULL ORDER BY id")
            .arg(quoteIdentifier(kTable)));
    QStringList words;
    while (rows.step())
        words.append(rows.text(0));
    return words;
}

} // namespace

// A picture is saved only onto the very row that the list shows: the same key holding the same
// headword as when it was read.
class TestEngineSaves : public QObject {
    Q_OBJECT
private slots:
    void saveOntoTheRowAsRead_data();
    void saveOntoTheRowAsRead();
    void controlsWriteTheirChangeBeforeTheRowSettles_data();
    void controlsWriteTheirChangeBeforeTheRowSettles();
    void cancellingTellsTheControls();
    void pictureTooBigStaysPending_data();
    void pictureTooBigStaysPending();
};

void TestEngineSaves::saveOntoTheRowAsRead_data()
{
    QTest::addColumn<QStringList>("otherProgram");
    QTest::addColumn<QStringList>("withPicture");

    // Statements of another program between the change and the move; %1 is the row's key.
    QTest::newRow("row unchanged") << QStringList() << QStringList{u"kitap"_qs};
    QTest::newRow("row deleted") << QStringList{u"DELETE FROM %2 WHERE id = %1"_qs}
                                 << QStringList();
    QTest::newRow("key reused by another headword")
        << QStringList{u"DELETE FROM %2 WHERE id = %1"_qs,
                       u"INSERT INTO %2 (id, f_kelime) VALUES (%1, 'zehir')"_qs}
        << QStringList();
    QTest::newRow("row renamed")
        << QStringList{u"UPDATE %2 SET f_kelime = 'kitapçı' WHERE id = %1"_qs} << QStringList();
    QTest::newRow("another column changed")
        << QStringList{u"UPDATE %2 SET f_tur = 'isim' WHERE id = %1"_qs}
        << QStringList{u"kitap"_qs};
}

void TestEngineSaves::saveOntoTheRowAsRead()
{
    QFETCH(QStringList, otherProgram);
    QFETCH(QStringList, withPicture);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs});
    Engine engine(fixture);
    engine.open(u"kitap"_qs);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"kitap"_qs);
    const QString key = engine.query.fieldText(u"id"_qs);
    engine.results.edit().setPicture(picture('p'));
    for (const QString& statement : otherProgram)
        fixture.exec(statement.arg(key, kTable));

    const bool saves = !withPicture.isEmpty();
    if (saves) {
        engine.results.moveBy(1);
        QCOMPARE(engine.results.state(), ResultModel::State::Browse);
        QVERIFY(!engine.results.edit().isModified());
    } else {
        // Refused as any save that fails: the change stays pending and is tried at the next move.
        QVERIFY(engine.results.moveBy(1));
        QCOMPARE(engine.results.state(), ResultModel::State::Edit);
        QVERIFY(engine.results.edit().isModified());
        QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('p'));
        QVERIFY(engine.results.moveBy(1));
        QVERIFY(engine.results.edit().isModified());
    }
    QCOMPARE(headwordsWithPicture(fixture), withPicture);
}

void TestEngineSaves::controlsWriteTheirChangeBeforeTheRowSettles_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("move") << u"move"_qs;
    QTest::newRow("locate that finds a row") << u"locate found"_qs;
    QTest::newRow("locate that finds nothing") << u"locate none"_qs;
}

// A control holds its change until the result asks for it, just before the row is settled.
void TestEngineSaves::controlsWriteTheirChangeBeforeTheRowSettles()
{
    QFETCH(QString, how);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs});
    Engine engine(fixture);
    engine.open();
    engine.results.edit().begin();
    engine.pending = [&] {
        engine.results.edit().setPicture(QByteArray("BM-yeni"));
    };
    engine.journal.clear();
    if (how == u"move")
        engine.results.moveBy(1);
    else
        QVERIFY(!engine.results.locate(u"f_kelime"_qs,
                                       {how == u"locate found"_qs ? u"ki"_qs : u"z"_qs}, true));
    QCOMPARE(engine.results.currentRow(), how == u"locate none"_qs ? 0 : 1);
    QCOMPARE(engine.journal.value(0), u"list:update"_qs);
    QCOMPARE(headwordsWithPicture(fixture), QStringList{u"kalem"_qs});
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
}

// Dropping a change tells the controls, which show the row as stored again; the row stays
// current and no row-change notification fires.
void TestEngineSaves::cancellingTellsTheControls()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs});
    Engine engine(fixture);
    engine.open();
    engine.results.edit().setPicture(QByteArray("BM-yeni"));
    engine.journal.clear();
    engine.results.cancel();
    QCOMPARE(engine.journal, QStringList{u"list:cancelled"_qs});
    QVERIFY(engine.results.fieldValue(u"f_resim"_qs).isNull());
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
}

void TestEngineSaves::pictureTooBigStaysPending_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("saves");
    QTest::newRow("within the limit") << PictureLimit / 2 << true;
    QTest::newRow("past the limit") << PictureLimit * 2 << false;
}

// A picture that the database cannot hold is refused as any save that fails: the row keeps its
// old picture, never a null one, and the change stays pending.
void TestEngineSaves::pictureTooBigStaysPending()
{
    QFETCH(int, size);
    QFETCH(bool, saves);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insert(kTable, {u"kitap"_qs, QString(), picture('o')});
    const SqliteLengthLimit limit(PictureLimit);
    Engine engine(fixture);
    engine.open(u"kitap"_qs);
    engine.results.edit().setPicture(picture('p', size));
    if (saves) {
        QVERIFY(!engine.results.moveBy(1));
        QCOMPARE(fixture.picture(kTable, u"kitap"_qs), picture('p', size));
    } else {
        QVERIFY(engine.results.moveBy(1));
        QCOMPARE(engine.results.state(), ResultModel::State::Edit);
        QVERIFY(engine.results.edit().isModified());
        QCOMPARE(fixture.picture(kTable, u"kitap"_qs), picture('o'));
    }
}

QTEST_GUILESS_MAIN(TestEngineSaves)
#include "tst_enginesaves.moc"
