/*
 * Exercises the database engine through an Engine fixture that bundles a connection, a query over
 * one table and the ResultModel the views see. The fixture also keeps a journal of what the model
 * told the views, a row-notification count and a list of locate flags. Each test builds a
 * FixtureDatabase, fills a table, opens the engine and then moves, locates, reads or edits. It
 * checks both what the query and model report and what the file holds. Separate SqliteDb handles
 * lock or change the file between engine calls, and file permissions are changed to make saves
 * fail.
 */
#include "data/EngineError.h"
#include "tests/support/FilePermissions.h"
#include "tests/unit/data/EngineFixture.h"
#include "tests/unit/data/LockWaitProbe.h"

#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void connectionOpen_data();
    void connectionOpen();
    void openWaitsOutABriefLock();
    void emptyResultFiresNoNotification();
    void oneRowFiresOneNotification();
    void notificationOrder();
    void moves_data();
    void moves();
    void locate_data();
    void locate();
    void locateAny_data();
    void locateAny();
    void locateTellsItFoundTheRow();
    void nullReads();
    void storedValues();
    void rowsAreReadWhenRead();
    void changesByAnotherProgramShowInTheNextSearch();
    void missingColumn_data();
    void missingColumn();
    void typeMismatch();
    void missingTableLeavesQueryClosed();
    void badTableLeavesQueryClosed_data();
    void badTableLeavesQueryClosed();
    void pictureSavedByNextMove();
    void pictureDroppedByClose();
    void unchangedEditDroppedWithoutNotification();
    void saveFailsWhileAnotherProgramWrites();
    void readOnlyFileAcceptsNoChanges_data();
    void readOnlyFileAcceptsNoChanges();
    void saveFailsWhenTheFileBecameReadOnly();
    void appendAndDrop();
    void turkishOrder();
};

void TestEngine::connectionOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<bool>("opens");

    QTest::newRow("database") << u"Kavrel.mdb"_qs << QByteArray() << true;
    QTest::newRow("missing file") << u"yok.mdb"_qs << QByteArray() << false;
    QTest::newRow("not a database") << u"Bozuk.mdb"_qs << QByteArray(4096, 'x') << false;
    // QByteArray("") is empty but not null, so this row writes a zero-byte file, while the null
    // QByteArray() of other rows writes nothing.
    QTest::newRow("empty file is no database") << u"Bozuk.mdb"_qs << QByteArray("") << false;
    QTest::newRow("no file named") << QString() << QByteArray() << false;
    // A path is a path: quotes, semicolons and spaces at its ends are part of the name.
    QTest::newRow("quotes and semicolons in the name")
        << u" Kav\"rel';Mode=Read.mdb "_qs << QByteArray() << true;
}

void TestEngine::connectionOpen()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, fileContent);
    QFETCH(bool, opens);

    // A folder name with a space and non-ASCII letters, so every path in these rows carries both.
    FixtureDatabase fixture(QStringLiteral("Sözlük Klasörü"));
    fixture.createTable(kTable);
    // The unnamed row keeps the path null, so setPath and open get an empty path.
    const QString path = file.isEmpty() ? QString() : fixture.folder() + file;
    if (!fileContent.isNull()) {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(fileContent);
    } else if (opens && file != u"Kavrel.mdb") {
        QVERIFY(QFile::copy(fixture.path(), path));
    }
    DbConnection connection;
    connection.setPath(path);
    QCOMPARE(connection.path(), path);
    if (opens) {
        connection.open();
        QVERIFY(connection.isOpen());
        QVERIFY(connection.isWritable());
        // Once open, the path and the read-only choice are fixed: both setters throw and the path
        // stays as it was.
        QVERIFY_THROWS_EXCEPTION(EngineError, connection.setPath(QString()));
        QVERIFY_THROWS_EXCEPTION(EngineError, connection.setReadOnly(true));
        QCOMPARE(connection.path(), path);
    } else {
        QVERIFY_THROWS_EXCEPTION(EngineError, connection.open());
        QVERIFY(!connection.isOpen());
        // Checked for every failing row: a failed open must not create the missing file as a side
        // effect.
        QVERIFY(!QFileInfo::exists(fixture.folder() + QStringLiteral("yok.mdb")));
    }
}

// Another program that holds the file's lock for a moment while the program starts is waited
// out, from the very first read.
void TestEngine::openWaitsOutABriefLock()
{
    LockWaitProbe probe;
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    // The promise makes the main thread start its open only after the exclusive lock is held;
    // without it the open could finish before the lock and the test would prove nothing.
    std::promise<void> locked;
    bool waitedFor = false;
    std::thread otherProgram([&fixture, &locked, &probe, &waitedFor] {
        SqliteDb db(fixture.path(), SqliteDb::Access::ReadWrite);
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        locked.set_value();
        // Held until the program has met the lock and waits for it.
        waitedFor = probe.waitForSleep(std::chrono::seconds(30));
        // COMMIT releases the lock; if the probe saw no wait within 30 seconds, waitedFor stays
        // false and the check below fails instead of the test hanging.
        db.exec(QStringLiteral("COMMIT"));
    });
    locked.get_future().wait();
    DbConnection connection;
    connection.setPath(fixture.path());
    QString failure;
    // The error is caught and kept so the thread is joined before any QVERIFY can return early; a
    // joinable std::thread being destroyed calls std::terminate, and the lambda holds references
    // to these locals.
    try {
        connection.open();
    } catch (const EngineError& error) {
        failure = error.message();
    }
    otherProgram.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Proves the open really met the lock and waited, rather than running before or after it.
    QVERIFY(waitedFor);
    QVERIFY(connection.isOpen());
}

void TestEngine::emptyResultFiresNoNotification()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    // open() with no pattern shows every row of kTable.
    Engine engine(fixture);
    engine.open();
    QVERIFY(engine.query.isActive());
    QCOMPARE(engine.query.recordCount(), 0);
    QVERIFY(engine.results.atStart());
    // An empty result is at its start and at its end at once.
    QVERIFY(engine.results.atEnd());
    QCOMPARE(engine.journal, QStringList{u"list:reset"_qs});
    engine.results.moveBy(1);
    engine.results.last();
    // Moves on an empty result send no row notification; only the reset was journaled.
    QCOMPARE(engine.rowNotifications(), 0);
    // An empty but open result reads an empty string; a closed query throws instead, as
    // missingTableLeavesQueryClosed checks.
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), QString());
    engine.results.close();
    // Closing adds list:close after the reset.
    QCOMPARE(engine.journal, (QStringList{u"list:reset"_qs, u"list:close"_qs}));
}

void TestEngine::oneRowFiresOneNotification()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kitap"_qs, u"defter"_qs});
    Engine engine(fixture);
    // % matches any run of characters, so "kit%" keeps only headwords that begin with "kit": one
    // of the two.
    engine.open(u"kit%"_qs);
    QCOMPARE(engine.query.recordCount(), 1);
    QCOMPARE(engine.rowNotifications(), 1);
    QCOMPARE(engine.journal, (QStringList{u"list:reset"_qs, u"list:row"_qs}));
    // The row reached by the open is not flagged as found by a locate.
    QCOMPARE(engine.located, QList<bool>{false});
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"kitap"_qs);
    QVERIFY(engine.results.atStart());
    QVERIFY(!engine.results.atEnd());
    engine.results.close();
    // Closing a one-row result adds no row notification.
    QCOMPARE(engine.rowNotifications(), 1);
}

// The model tells a new result before its first row, and a move once, after it has moved.
void TestEngine::notificationOrder()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs});
    Engine engine(fixture);
    QStringList rows;
    QObject::connect(&engine.results, &ResultModel::currentRowChanged,
                     [&] { rows.append(engine.query.fieldText(u"f_kelime"_qs)); });
    engine.open();
    engine.results.moveBy(1);
    QCOMPARE(engine.journal, (QStringList{u"list:reset"_qs, u"list:row"_qs, u"list:row"_qs}));
    QCOMPARE(rows, (QStringList{u"a"_qs, u"b"_qs}));
}

void TestEngine::moves_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("notifications");

    // Steps: n next, p prior, f first, l last, +k / -k move by k. Five rows; the open notifies
    // once.
    QTest::newRow("after open") << u""_qs << 0 << true << false << 1;
    // A prior at the first row does not move and sends nothing: notifications stay at the open's
    // 1.
    QTest::newRow("prior at start") << u"p"_qs << 0 << true << false << 1;
    QTest::newRow("next") << u"n"_qs << 1 << false << false << 2;
    QTest::newRow("next to last row") << u"nnnn"_qs << 4 << false << false << 5;
    // The fifth next cannot pass index 4; it only sets atEnd and sends no fifth notification.
    QTest::newRow("next past the end") << u"nnnnn"_qs << 4 << false << true << 5;
    // last() sets atEnd at once, while reaching the same row by four nexts leaves it false.
    QTest::newRow("last") << u"l"_qs << 4 << false << true << 2;
    QTest::newRow("last then prior") << u"lp"_qs << 3 << false << false << 3;
    QTest::newRow("first after last") << u"lf"_qs << 0 << true << false << 3;
    // +9 from 0 is clipped at index 4 and, having tried past the end, sets atEnd; +4 lands exactly
    // on 4 and does not.
    QTest::newRow("move by stops at the end") << u"+9"_qs << 4 << false << true << 2;
    QTest::newRow("move by exact") << u"+4"_qs << 4 << false << false << 2;
    // +3 reaches 3, then -7 is clipped at 0 with atStart set: the open plus two moves make 3.
    QTest::newRow("move back stops at start") << u"+3-7"_qs << 0 << true << false << 3;
    // A move by zero sends nothing, so only the open and the next are counted.
    QTest::newRow("move by zero") << u"n+0"_qs << 1 << false << false << 2;
}

void TestEngine::moves()
{
    QFETCH(QString, steps);
    QFETCH(int, index);
    QFETCH(bool, atStart);
    QFETCH(bool, atEnd);
    QFETCH(int, notifications);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    // Inserted out of order; the result is sorted, so index i holds the letter 'a' + i, which the
    // check below relies on.
    fixture.insertWords(kTable, {u"e"_qs, u"c"_qs, u"a"_qs, u"d"_qs, u"b"_qs});
    Engine engine(fixture);
    engine.open();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        switch (steps.at(i).toLatin1()) {
        case 'n':
            engine.results.moveBy(1);
            break;
        case 'p':
            engine.results.moveBy(-1);
            break;
        case 'f':
            engine.results.first();
            break;
        case 'l':
            engine.results.last();
            break;
        case '+':
        case '-':
            // The sign's factor times the single digit after it, so k runs 0 to 9; the ++i skips
            // that digit.
            engine.results.moveBy((steps.at(i) == u'-' ? -1 : 1) * steps.at(i + 1).digitValue());
            ++i;
            break;
        }
    }
    QCOMPARE(engine.query.currentIndex(), index);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), QString(QChar(u'a' + index)));
    QCOMPARE(engine.results.atStart(), atStart);
    QCOMPARE(engine.results.atEnd(), atEnd);
    QCOMPARE(engine.rowNotifications(), notifications);
}

void TestEngine::locate_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("current");

    // Keys are prefixes compared without case: "a" reaches "Ankara".
    QTest::newRow("lower key finds capital") << u"a"_qs << true << u"Ankara"_qs;
    QTest::newRow("first match in order") << u"k"_qs << true << u"kalem"_qs;
    // Turkish case pairs: lowercase i goes with dotted İ, and dotless ı with I.
    QTest::newRow("i finds İ") << u"i"_qs << true << u"İzmir"_qs;
    QTest::newRow("ı finds I") << u"ı"_qs << true << u"Isparta"_qs;
    // ç is a letter of its own, so the key does not stop at "cam".
    QTest::newRow("ç is not c") << u"ç"_qs << true << u"çiçek"_qs;
    QTest::newRow("near the end") << u"z"_qs << true << u"zeytin"_qs;
    // A miss leaves the query where it was, on "defter".
    QTest::newRow("no headword with that letter") << u"x"_qs << false << u"defter"_qs;
    // An empty key is a miss, not a match for every headword.
    QTest::newRow("empty key finds no empty headword") << QString() << false << u"defter"_qs;
}

void TestEngine::locate()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, current);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"zeytin"_qs, u"kalem"_qs, u"Ankara"_qs, u"İzmir"_qs,
                                 u"Isparta"_qs, u"çiçek"_qs, u"defter"_qs, u"kitap"_qs, u"cam"_qs});
    Engine engine(fixture);
    engine.open();
    // In Turkish order the rows run Ankara, cam, çiçek, defter, Isparta, İzmir, kalem, kitap,
    // zeytin, so three moves land on defter.
    engine.results.moveBy(3);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"defter"_qs);
    QCOMPARE(engine.query.locate(u"f_kelime"_qs, {key}, true).found, found);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), current);
    // Through the model, as the alphabet bar locates.
    engine.results.moveTo(3);
    const int moved = engine.rowNotifications();
    // The model's locate yields nothing whether or not a row matched; a hit shows only as the
    // move, one more row notification and a located flag of true.
    QVERIFY(!engine.results.locate(u"f_kelime"_qs, {key}, true));
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), current);
    QCOMPARE(engine.rowNotifications(), moved + (found ? 1 : 0));
    if (found)
        QVERIFY(engine.located.back());
}

void TestEngine::locateAny_data()
{
    QTest::addColumn<QStringList>("headwords");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("current");

    const QStringList digits{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs,
                             u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs, u"9"_qs};
    const QStringList numerals{u"defter"_qs, u"7 tepe"_qs, u"1923"_qs, u"a1"_qs, u"(3)"_qs};
    // 1923 sorts before "7 tepe", so the first hit in the result wins even though "7" is the first
    // key.
    QTest::newRow("first in the result's order, not in the keys' order")
        << numerals << QStringList{u"7"_qs, u"1"_qs} << u"1923"_qs;
    QTest::newRow("any digit") << numerals << digits << u"1923"_qs;
    QTest::newRow("a later key alone") << numerals << QStringList{u"7"_qs} << u"7 tepe"_qs;
    // "z" matches nothing because İzmir only contains it; "k" finds Kalem despite the capital.
    QTest::newRow("keys are prefixes, folded")
        << QStringList{u"defter"_qs, u"Kalem"_qs, u"İzmir"_qs} << QStringList{u"z"_qs, u"k"_qs}
        << u"Kalem"_qs;
    // a1 holds a digit but does not begin with one, so the digit keys miss and the query stays on
    // defter.
    QTest::newRow("no row begins with a key")
        << QStringList{u"defter"_qs, u"a1"_qs, u"kalem"_qs} << digits << u"defter"_qs;
    // With no keys nothing can match.
    QTest::newRow("no keys") << numerals << QStringList() << u"defter"_qs;
}

// The locate for any of several keys: the "123" button of the alphabet asks for the first
// headword that begins with a digit.
void TestEngine::locateAny()
{
    QFETCH(QStringList, headwords);
    QFETCH(QStringList, keys);
    QFETCH(QString, current);

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, headwords);
    Engine engine(fixture);
    engine.open();
    // An exact locate of "defter" with the flag false puts the query on that row, the common start
    // for every case.
    QVERIFY(!engine.results.locate(u"f_kelime"_qs, {u"defter"_qs}, false));
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"defter"_qs);
    const int before = engine.rowNotifications();
    // Only a locate that leaves defter may add a notification.
    const bool moves = current != u"defter"_qs;
    QVERIFY(!engine.results.locate(u"f_kelime"_qs, keys, true));
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), current);
    QCOMPARE(engine.rowNotifications(), before + (moves ? 1 : 0));
}

// A locate tells the views that it found the row, so that the list centres it; the list shows
// the row's headword there.
void TestEngine::locateTellsItFoundTheRow()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    QStringList words;
    // Twenty headwords, akelime to tkelime, one per letter.
    for (char c = 'a'; c <= 't'; ++c)
        words.append(QString(QLatin1Char(c)) + u"kelime"_qs);
    fixture.insertWords(kTable, words);
    Engine engine(fixture);
    engine.open();
    QVERIFY(!engine.results.locate(u"f_kelime"_qs, {u"j"_qs}, true));
    // j is the tenth letter, so its row is 9.
    QCOMPARE(engine.results.currentRow(), 9);
    // The open's notification is flagged false, the locate's true.
    QCOMPARE(engine.located, (QList<bool>{false, true}));
    engine.results.moveBy(1);
    // A plain move clears the flag.
    QCOMPARE(engine.located.back(), false);
    QVERIFY(!engine.results.locate(u"f_kelime"_qs, {u"s"_qs}, true));
    // s is the nineteenth letter: row 18.
    QCOMPARE(engine.results.currentRow(), 18);
    QCOMPARE(engine.located.back(), true);
    // The model's display data for the last row, 19, is its headword.
    QCOMPARE(engine.results.index(19).data().toString(), u"tkelime"_qs);
}

void TestEngine::nullReads()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    // Values go headword, description, picture; nullopt leaves the column null.
    fixture.insert(kTable, {u"boş"_qs, std::nullopt, std::nullopt});
    fixture.insert(kTable, {u"dolu"_qs, u"{\\rtf1 açıklama}"_qs, picture('x')});
    Engine engine(fixture);
    engine.open();
    QVERIFY(engine.query.fieldValue(u"f_resim"_qs).isNull());
    // A null picture converts to an empty byte array.
    QVERIFY(engine.query.fieldValue(u"f_resim"_qs).toByteArray().isEmpty());
    QVERIFY(engine.query.fieldValue(u"f_aciklama"_qs).isNull());
    // fieldText turns a null into an empty string.
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), QString());
    QVERIFY(!engine.query.fieldValue(u"f_kelime"_qs).isNull());
    engine.results.moveBy(1);
    QVERIFY(!engine.query.fieldValue(u"f_resim"_qs).isNull());
    QCOMPARE(engine.query.fieldValue(u"f_resim"_qs).toByteArray(), picture('x'));
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), u"{\\rtf1 açıklama}"_qs);
    // Field names match without regard to case.
    QCOMPARE(engine.query.fieldText(u"F_KELIME"_qs), u"dolu"_qs);
    // An unknown field throws rather than reading as null.
    QVERIFY_THROWS_EXCEPTION(EngineError, engine.query.fieldText(u"f_yok"_qs));
}

void TestEngine::storedValues()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    // The a-, b- and c- prefixes fix the sorted order of the three rows.
    fixture.insert(kTable, {u"a-boş"_qs, std::nullopt, std::nullopt});
    fixture.insert(kTable, {u"b-metin"_qs, u"{\\rtf1 açıklama}"_qs, picture('x')});
    // Bytes that are not UTF-8, stored as a BLOB by another program.
    fixture.exec(
        QStringLiteral("insert into %1 (f_kelime, f_aciklama) values ('c-ikili', x'E7FD00ff')")
            .arg(kTable));
    Engine engine(fixture);
    engine.open();
    QVERIFY(engine.query.fieldValue(u"f_aciklama"_qs).isNull());
    QVERIFY(engine.query.fieldValue(u"f_resim"_qs).isNull());
    engine.results.moveBy(1);
    // Text stored as text reads back as a QString.
    QCOMPARE(engine.query.fieldValue(u"f_aciklama"_qs).typeId(), QMetaType::QString);
    QCOMPARE(engine.query.fieldValue(u"f_aciklama"_qs).toString(), u"{\\rtf1 açıklama}"_qs);
    QCOMPARE(engine.query.fieldValue(u"f_resim"_qs).toByteArray(), picture('x'));
    engine.results.moveBy(1);
    const QVariant stored = engine.query.fieldValue(u"f_aciklama"_qs);
    // The BLOB stays a QByteArray with its bytes intact; it is not decoded as text.
    QCOMPARE(stored.typeId(), QMetaType::QByteArray);
    QCOMPARE(stored.toByteArray(), QByteArray::fromHex("E7FD00ff"));
}

void TestEngine::rowsAreReadWhenRead()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs, u"c"_qs});
    Engine engine(fixture);
    engine.open();
    // The keys are fixed at the open; a row's description comes from the file when it is read.
    fixture.exec(
        u"UPDATE t_kavrel_turkce_ingilizce SET f_aciklama = 'yeni' WHERE f_kelime = 'c'"_qs);
    fixture.exec(u"INSERT INTO t_kavrel_turkce_ingilizce (f_kelime) VALUES ('aa')"_qs);
    // The inserted row is not in the open result: the count stays 3.
    QCOMPARE(engine.query.recordCount(), 3);
    engine.results.last();
    // The description changed after the open is seen when the row is read.
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), u"yeni"_qs);
    engine.results.moveBy(-1);
    // One back from the last lands on b; the new "aa", which would sort between a and b, is not
    // there.
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"b"_qs);
}

void TestEngine::changesByAnotherProgramShowInTheNextSearch()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kitap"_qs, u"kalem"_qs, u"defter"_qs, u"silgi"_qs});
    Engine engine(fixture);
    engine.open(u"k%"_qs);
    QCOMPARE(engine.headwords(), (QStringList{u"kalem"_qs, u"kitap"_qs}));

    // Another program inserts, renames and deletes rows between two searches.
    fixture.exec(u"INSERT INTO t_kavrel_turkce_ingilizce (f_kelime) VALUES ('KİTAPLIK')"_qs);
    fixture.exec(
        u"UPDATE t_kavrel_turkce_ingilizce SET f_kelime = 'karton' WHERE f_kelime = 'defter'"_qs);
    fixture.exec(u"DELETE FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'kalem'"_qs);
    // The changes show only after the result is closed and opened again.
    engine.results.close();
    engine.open(u"k%"_qs);
    // The pattern matched KİTAPLIK's capital K, the rename brought karton in and the delete took
    // kalem out.
    QCOMPARE(engine.headwords(), (QStringList{u"karton"_qs, u"kitap"_qs, u"KİTAPLIK"_qs}));
    engine.results.close();
    // İ in the pattern folds to i, so it matches kitap and silgi as well as KİTAPLIK, but not
    // karton.
    engine.open(u"%İ%"_qs);
    QCOMPARE(engine.headwords(), (QStringList{u"kitap"_qs, u"KİTAPLIK"_qs, u"silgi"_qs}));
    QVERIFY(engine.query.locate(u"f_kelime"_qs, {u"s"_qs}, true).found);
    QCOMPARE(engine.query.fieldText(u"f_kelime"_qs), u"silgi"_qs);
}

void TestEngine::missingColumn_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("message");
    // Each row drops one column; the message names the field by its label, not its column:
    // f_kelime is 'Kelime:', id 'No', f_tur 'Türü', f_aciklama 'Açıklama:', f_resim 'Resim'.
    QTest::newRow("no headword")
        << u"id INTEGER PRIMARY KEY, f_tur TEXT, f_aciklama TEXT, f_resim BLOB"_qs
        << u"Field 'Kelime:' not found"_qs;
    QTest::newRow("no id") << u"f_kelime TEXT, f_tur TEXT, f_aciklama TEXT, f_resim BLOB"_qs
                           << u"Field 'No' not found"_qs;
    QTest::newRow("no kind")
        << u"id INTEGER PRIMARY KEY, f_kelime TEXT, f_aciklama TEXT, f_resim BLOB"_qs
        << u"Field 'Türü' not found"_qs;
    QTest::newRow("no description")
        << u"id INTEGER PRIMARY KEY, f_kelime TEXT, f_tur TEXT, f_resim BLOB"_qs
        << u"Field 'Açıklama:' not found"_qs;
    QTest::newRow("no picture")
        << u"id INTEGER PRIMARY KEY, f_kelime TEXT, f_tur TEXT, f_aciklama TEXT"_qs
        << u"Field 'Resim' not found"_qs;
}

void TestEngine::missingColumn()
{
    QFETCH(QString, columns);
    QFETCH(QString, message);
    FixtureDatabase fixture;
    fixture.exec(u"CREATE TABLE t_diger ("_qs + columns + u")"_qs);
    Engine engine(fixture);
    // openError gives the text of the failed open, here naming the missing field.
    QCOMPARE(engine.openError(u"t_diger"_qs), message);
    QVERIFY(!engine.query.isActive());
    // The views learn only that no result is open.
    QCOMPARE(engine.journal, QStringList{u"list:close"_qs});
}

void TestEngine::typeMismatch()
{
    FixtureDatabase fixture;
    fixture.exec(u"CREATE TABLE t_diger (id INTEGER PRIMARY KEY, f_kelime TEXT, f_tur TEXT, "
                 "f_aciklama TEXT, f_resim INTEGER)"_qs);
    fixture.exec(
        u"CREATE TABLE t_genel (id INTEGER PRIMARY KEY, f_kelime, f_tur, f_aciklama, f_resim)"_qs);
    Engine engine(fixture);
    // A picture column declared INTEGER fails by its declared type.
    QCOMPARE(engine.openError(u"t_diger"_qs),
             u"Type mismatch for field 'Resim', expecting: Blob actual: Integer"_qs);
    QVERIFY(!engine.query.isActive());
    // Untyped columns, as a user may create them with the sqlite3 tool, serve every field.
    engine.open(QString(), u"t_genel"_qs);
    QVERIFY(engine.query.isActive());
}

void TestEngine::missingTableLeavesQueryClosed()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    Engine engine(fixture);
    const QString message = engine.openError(u"t_yok"_qs);
    // The message carries SQLite's own wording for the unknown table.
    QVERIFY2(message.contains(u"no such table: t_yok"_qs), qPrintable(message));
    QVERIFY(!engine.query.isActive());
    // A closed query throws on read, unlike an empty open one, which returns an empty string.
    QVERIFY_THROWS_EXCEPTION(EngineError, engine.query.fieldText(u"f_kelime"_qs));
}

void TestEngine::badTableLeavesQueryClosed_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("no table") << QString();
    // A table name is a name, never SQL text.
    QTest::newRow("statement in the name")
        << u"t_kavrel_turkce_ingilizce; delete from t_kavrel_turkce_ingilizce"_qs;
    // A quote that would end a quoted name and turn the rest into SQL is still just part of the
    // name.
    QTest::newRow("quote in the name") << u"t_kavrel_turkce_ingilizce\" where 0 --"_qs;
}

void TestEngine::badTableLeavesQueryClosed()
{
    QFETCH(QString, table);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs});
    Engine engine(fixture);
    // Each bad name fails as an unknown table.
    const QString message = engine.openError(table);
    QVERIFY2(message.contains(u"no such table"_qs), qPrintable(message));
    QVERIFY(!engine.query.isActive());
    // The real table still opens afterwards, and its single row shows the delete inside the name
    // never ran.
    engine.open();
    QCOMPARE(engine.query.recordCount(), 1);
}

void TestEngine::pictureSavedByNextMove()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs});
    Engine engine(fixture);
    engine.open();
    QVERIFY(engine.results.canModify());
    // Setting a picture starts an edit on the current row; nothing is written yet.
    engine.results.edit().setPicture(picture('p'));
    QCOMPARE(engine.results.state(), ResultModel::State::Edit);
    QVERIFY(engine.results.edit().isModified());
    // The model shows the pending picture while the file still holds null.
    QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('p'));
    QVERIFY(fixture.picture(kTable, u"a"_qs)->isNull());
    // Moving away saves the edit and returns to Browse.
    engine.results.moveBy(1);
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    QCOMPARE(*fixture.picture(kTable, u"a"_qs), picture('p'));
    engine.results.moveBy(-1);
    QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('p'));
    // Clearing stores a null value.
    engine.results.edit().setPicture(QByteArray());
    QVERIFY(engine.results.fieldValue(u"f_resim"_qs).isNull());
    engine.results.moveBy(1);
    // After the next move the file holds null again.
    QVERIFY(fixture.picture(kTable, u"a"_qs)->isNull());
}

void TestEngine::pictureDroppedByClose()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insert(kTable, {u"a"_qs, QString(), picture('o')});
    Engine engine(fixture);
    engine.open();
    engine.results.edit().setPicture(picture('n'));
    // Closing drops the pending picture without saving: the file keeps 'o'.
    engine.results.close();
    QCOMPARE(*fixture.picture(kTable, u"a"_qs), picture('o'));
}

void TestEngine::unchangedEditDroppedWithoutNotification()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insert(kTable, {u"a"_qs, QString(), picture('o')});
    Engine engine(fixture);
    engine.open();
    engine.results.edit().setPicture(picture('n'));
    const int before = engine.rowNotifications();
    // cancel restores the stored picture and sends no notification.
    engine.results.cancel();
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('o'));
    QCOMPARE(engine.rowNotifications(), before);
    // An edit begun and left unchanged; the one-row result cannot move, yet the move still ends
    // the edit without writing.
    engine.results.edit().begin();
    engine.results.moveBy(1);
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    QCOMPARE(*fixture.picture(kTable, u"a"_qs), picture('o'));
}

void TestEngine::saveFailsWhileAnotherProgramWrites()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs});
    Engine engine(fixture);
    // A short busy timeout makes the blocked save give up quickly.
    engine.connection.setBusyTimeout(50);
    engine.open();
    engine.results.edit().setPicture(picture('p'));

    // Another program holds the file locked for writing: the save fails and the row stays.
    SqliteDb other(fixture.path(), SqliteDb::Access::ReadWrite);
    other.exec(u"BEGIN EXCLUSIVE"_qs);
    const int before = engine.rowNotifications();
    // moveBy's result tests true when the save fails; the row, the edit and its picture all stay,
    // and no notification is sent.
    QVERIFY(engine.results.moveBy(1));
    QCOMPARE(engine.results.currentRow(), 0);
    QCOMPARE(engine.results.state(), ResultModel::State::Edit);
    QVERIFY(engine.results.edit().isModified());
    QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('p'));
    QCOMPARE(engine.rowNotifications(), before);
    // Releasing the lock lets the next move save the kept edit.
    other.exec(u"ROLLBACK"_qs);
    other.close();

    engine.results.moveBy(1);
    QCOMPARE(engine.results.currentRow(), 1);
    QCOMPARE(*fixture.picture(kTable, u"a"_qs), picture('p'));
}

void TestEngine::readOnlyFileAcceptsNoChanges_data()
{
    QTest::addColumn<bool>("fileReadOnly");
    QTest::addColumn<bool>("openedReadOnly");
    QTest::newRow("file without write permission") << true << false;
    QTest::newRow("opened for reading") << false << true;
}

void TestEngine::readOnlyFileAcceptsNoChanges()
{
    QFETCH(bool, fileReadOnly);
    QFETCH(bool, openedReadOnly);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs});
    FilePermissionsEnforced permissions;
    QVERIFY(permissions.ok());
    if (fileReadOnly)
        QVERIFY(QFile::setPermissions(fixture.path(), QFile::ReadOwner | QFile::ReadGroup));
    Engine engine(fixture, openedReadOnly);
    // Either way the connection reports itself not writable.
    QVERIFY(!engine.connection.isWritable());
    engine.open();
    QVERIFY(!engine.results.canModify());
    QVERIFY(!engine.results.rowCanChange());
    // Writing directly through the query throws.
    QVERIFY_THROWS_EXCEPTION(EngineError, engine.query.savePicture(picture('p')));
    const int before = engine.rowNotifications();
    // append returns an error message and changes neither state nor notifications.
    QCOMPARE(engine.results.append().value_or(QString()), u"Cannot modify a read-only dataset."_qs);
    QCOMPARE(engine.rowNotifications(), before);
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    // Moving still works.
    engine.results.moveBy(1);
    QCOMPARE(engine.results.currentRow(), 1);
}

void TestEngine::saveFailsWhenTheFileBecameReadOnly()
{
    FixtureDatabase fixture(u"kilitli"_qs);
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs});
    FilePermissionsEnforced permissions;
    QVERIFY(permissions.ok());
    Engine engine(fixture);
    engine.open();
    engine.results.edit().setPicture(picture('p'));

    // Without write permission on the file and its folder, the save cannot be written.
    const auto writable = QFile::permissions(fixture.folder());
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(fixture.path(), QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(fixture.folder(), readOnly));
    const int before = engine.rowNotifications();
    // As with a lock, the failed save keeps row 0, the edit and its picture, and sends nothing.
    QVERIFY(engine.results.moveBy(1));
    QCOMPARE(engine.results.currentRow(), 0);
    QCOMPARE(engine.results.state(), ResultModel::State::Edit);
    QCOMPARE(engine.results.fieldValue(u"f_resim"_qs).toByteArray(), picture('p'));
    QCOMPARE(engine.rowNotifications(), before);

    // The folder's saved permissions and owner write on the file come back before the last move,
    // which then saves the kept picture.
    QVERIFY(QFile::setPermissions(fixture.folder(), writable));
    QVERIFY(QFile::setPermissions(fixture.path(), QFile::ReadOwner | QFile::WriteOwner));
    engine.results.moveBy(1);
    QCOMPARE(*fixture.picture(kTable, u"a"_qs), picture('p'));
}

void TestEngine::appendAndDrop()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"a"_qs, u"b"_qs, u"c"_qs});
    Engine engine(fixture);
    engine.open();
    engine.results.last();
    const int before = engine.rowNotifications();

    // append returns nothing on success and puts the model in Insert.
    QVERIFY(!engine.results.append());
    QCOMPARE(engine.results.state(), ResultModel::State::Insert);
    // The blank row is a fourth model row, index 3, after the three stored ones.
    QCOMPARE(engine.results.currentRow(), 3);
    // The blank new row is the model's: the result stays on its last row.
    QCOMPARE(engine.query.currentIndex(), 2);
    QCOMPARE(engine.query.recordCount(), 3);
    QCOMPARE(engine.results.rowCount(), 4);
    QCOMPARE(engine.results.index(3).data().toString(), QString());
    QCOMPARE(engine.results.fieldText(u"f_kelime"_qs), QString());
    QVERIFY(engine.results.fieldValue(u"f_resim"_qs).isNull());
    // The blank new row takes no picture.
    QVERIFY(!engine.results.rowCanChange());

    engine.results.cancel();
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    // Cancel drops the blank row and returns to the last stored row.
    QCOMPARE(engine.results.currentRow(), 2);
    QCOMPARE(engine.results.rowCount(), 3);
    // Two notifications: one for the append, one for the cancel.
    QCOMPARE(engine.rowNotifications(), before + 2);

    // Any move drops the blank row first and is told once.
    engine.results.append();
    engine.results.first();
    QCOMPARE(engine.results.state(), ResultModel::State::Browse);
    QCOMPARE(engine.results.currentRow(), 0);
    // Two more: the append and the move, which drops the blank row on its way and is told once.
    QCOMPARE(engine.rowNotifications(), before + 4);
    QCOMPARE(engine.query.recordCount(), 3);

    SqliteDb reader(fixture.path(), SqliteDb::Access::ReadOnly);
    SqliteStatement count = reader.prepare(u"SELECT count(*) FROM t_kavrel_turkce_ingilizce"_qs);
    QVERIFY(count.step());
    // Nothing was written: the file still has three rows.
    QCOMPARE(count.integer(0), 3);
}

void TestEngine::turkishOrder()
{
    // Digits come first, then c before ç, g before ğ, ı before i, o before ö, s before ş, u before
    // ü; the case variants of kitap come before the longer kitapçı.
    const QStringList ordered{u"1923"_qs,  u"cam"_qs,   u"çam"_qs,     u"dam"_qs, u"gül"_qs,
                              u"ğ"_qs,     u"hal"_qs,   u"ılık"_qs,    u"ip"_qs,  u"kitap"_qs,
                              u"Kitap"_qs, u"KİTAP"_qs, u"kitapçı"_qs, u"on"_qs,  u"ön"_qs,
                              u"pul"_qs,   u"su"_qs,    u"şu"_qs,      u"tu"_qs,  u"un"_qs,
                              u"ün"_qs,    u"var"_qs};
    QStringList shuffled = ordered;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversed then rotated by seven, so the insertion order is far from the expected one; KİTAP,
    // Kitap and kitap go in in that order, the opposite of the order expected, so their order
    // comes from case, not from id.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, shuffled);
    // Equal headwords keep the order of their id.
    fixture.insert(kTable, {u"kalem"_qs, u"ilk"_qs});
    fixture.insert(kTable, {u"kalem"_qs, u"ikinci"_qs});
    Engine engine(fixture);
    engine.open();
    QStringList expected = ordered;
    // The two kalem rows go just before kitap.
    expected.insert(expected.indexOf(u"kitap"_qs), 2, u"kalem"_qs);
    QCOMPARE(engine.headwords(), expected);
    // The locate stops on the first kalem, the one with the lower id.
    QVERIFY(engine.query.locate(u"f_kelime"_qs, {u"kal"_qs}, true).found);
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), u"ilk"_qs);
    engine.results.moveBy(1);
    QCOMPARE(engine.query.fieldText(u"f_aciklama"_qs), u"ikinci"_qs);
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
