/*
 * Feeds the main window damaged, oddly shaped or changing database files and hostile typed input.
 * It checks that each problem is reported in single-line message boxes and that the window still
 * answers a later search. Setup functions build a fixture's contents: around places one hostile
 * row between two ordinary rows, and description and picture insert raw bytes through hex blob
 * literals so the bytes reach the file as given. initTestCase gives message boxes a standing Ok
 * answer so walks over bad rows never block. Each test counts boxes in the shared TestDesktop log
 * from its own starting point.
 */
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "bitmap/BitmapWriter.h"
#include "data/DbQuery.h"
#include "data/Schema.h"
#include "data/Sqlite.h"
#include "tests/support/Controls.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestDesktop.h"
#include "view/list/ResultList.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

using Setup = std::function<void(FixtureDatabase&)>;

// Splices columns and values into the statement unquoted. Callers pass SQL literals such as NULL,
// numbers, CAST expressions or x'..' blobs, and so choose what is stored.
void insertRaw(FixtureDatabase& fixture, const QString& columns, const QString& values)
{
    fixture.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kTable, columns, values));
}

// A table of ordinary rows around the hostile one, so that walking the list passes it.
Setup around(const std::function<void(FixtureDatabase&)>& hostile)
{
    // Rows go in as first, hostile, last. The returned function holds its own copy of hostile, so
    // it stays callable after the caller's lambda is gone.
    return [hostile](FixtureDatabase& fixture) {
        fixture.createTable(kTable);
        fixture.insert(kTable, {u"aaa"_qs, u"{\\rtf1 ilk}"_qs});
        hostile(fixture);
        fixture.insert(kTable, {u"zzz"_qs, u"{\\rtf1 son}"_qs});
    };
}

Setup description(const QByteArray& value)
{
    // Stores the bytes as a blob in f_aciklama of row mmm. toHex makes the literal, so the two
    // bytes 0x01 0xFF become x'01ff'.
    return around([value](FixtureDatabase& fixture) {
        insertRaw(fixture, u"f_kelime, f_aciklama"_qs,
                  u"'mmm', x'%1'"_qs.arg(QString::fromLatin1(value.toHex())));
    });
}

Setup picture(const QByteArray& value)
{
    // Same as description, but with a plain RTF description so that only f_resim is hostile.
    return around([value](FixtureDatabase& fixture) {
        insertRaw(fixture, u"f_kelime, f_aciklama, f_resim"_qs,
                  u"'mmm', '{\\rtf1 resim}', x'%1'"_qs.arg(QString::fromLatin1(value.toHex())));
    });
}

// A bitmap file header and information header that declare a picture of the given size and
// hold only a few bytes of pixels.
QByteArray bitmapClaiming(qint32 width, qint32 height)
{
    // The 40-byte information header, little endian as the bitmap format requires: its own size,
    // width, height, one plane and 24 bits per pixel, with every other field zero. At 60,000 by
    // 60,000 the pixels would need 60,000 × 60,000 × 3, about 10.8 GB, against the 64 bytes
    // appended.
    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(width, info.data() + 4);
    qToLittleEndian<qint32>(height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(24, info.data() + 14);
    // The 14-byte file header has only its BM signature set. The size and pixel offset are left
    // zero.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    return file + info + QByteArray(64, '\x7f');
}

QByteArray nestedRtf(int depth)
{
    // Wraps the word in depth opening and closing braces, so a depth of 2 gives {\rtf1 {{derin}}}.
    return "{\\rtf1 " + QByteArray(depth, '{') + "derin" + QByteArray(depth, '}') + "}";
}

// Typed into the word box and searched with Enter, as a user does.
void search(MainWindow& window, const QString& word)
{
    // Unlike Started::search in the entry panel test, this leaves chkBulKelime as it is. Tests
    // that need every row clear it themselves first.
    control<QComboBox>(window, "cmbKelime")->lineEdit()->setText(word);
    QTest::keyClick(control<QComboBox>(window, "cmbKelime"), Qt::Key_Return);
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
public:
    explicit TestHostileFiles(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    // A standing Ok answers every box however many a walk raises. cleanupTestCase puts NoButton
    // back.
    void initTestCase() { m_desktop.messages.setStandingAnswer(MessageBox::Ok); }
    void cleanupTestCase() { m_desktop.messages.setStandingAnswer(MessageBox::NoButton); }
    void searchAndWalk_data();
    void searchAndWalk();
    void wordBoxTakesAnything_data();
    void wordBoxTakesAnything();
    void fileChangesUnderTheProgram_data();
    void fileChangesUnderTheProgram();
    void lockHeldBeyondTheWait();

private:
    TestDesktop& m_desktop;
};

void TestHostileFiles::searchAndWalk_data()
{
    QTest::addColumn<Setup>("setup");
    // Texts that the error boxes shown must hold, in order; empty: no box.
    QTest::addColumn<QStringList>("errors");

    // Only the other dictionary's table exists, so the query on kTable fails with SQLite's own
    // message.
    QTest::newRow("table missing") << Setup([](FixtureDatabase& fixture) {
        fixture.createTable(u"t_kavrel_ingilizce_turkce"_qs);
    }) << QStringList{u"no such table: t_kavrel_turkce_ingilizce"_qs};
    // The table has every column except f_resim, and the expected message names that field as
    // Resim.
    QTest::newRow("column missing") << Setup([](FixtureDatabase& fixture) {
        fixture.exec(u"CREATE TABLE t_kavrel_turkce_ingilizce (id INTEGER PRIMARY KEY, "
                     u"f_kelime VARCHAR(50), f_tur VARCHAR(255), f_aciklama TEXT)"_qs);
        fixture.exec(u"INSERT INTO t_kavrel_turkce_ingilizce (f_kelime) VALUES ('a')"_qs);
    }) << QStringList{u"Field 'Resim' not found"_qs};
    // The empty expected list means an extra column and a shuffled column order must raise no box.
    QTest::newRow("extra column, other order") << Setup([](FixtureDatabase& fixture) {
        fixture.exec(u"CREATE TABLE t_kavrel_turkce_ingilizce (f_resim BLOB, "
                     u"f_fazla TEXT, f_aciklama TEXT, f_kelime VARCHAR(50), "
                     u"id INTEGER PRIMARY KEY, f_tur VARCHAR(255))"_qs);
        fixture.exec(u"INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama, "
                     u"f_fazla) VALUES ('kitap', '{\\rtf1 book}', 'x')"_qs);
    }) << QStringList();
    // SQLite stores the blob and the NULL in the VARCHAR column as given. Neither, nor the number,
    // may raise a box when listed.
    QTest::newRow("headword as a BLOB")
        << around([](FixtureDatabase& f) { insertRaw(f, u"f_kelime"_qs, u"x'6b69746170'"_qs); })
        << QStringList();
    QTest::newRow("headword as an integer")
        << around([](FixtureDatabase& f) { insertRaw(f, u"f_kelime"_qs, u"1254"_qs); })
        << QStringList();
    QTest::newRow("headword null")
        << around([](FixtureDatabase& f) { insertRaw(f, u"f_kelime"_qs, u"NULL"_qs); })
        << QStringList();
    QTest::newRow("headword of 10,000 characters") << around([](FixtureDatabase& f) {
        f.insert(kTable, {QString(10000, u'ş'), u"{\\rtf1 uzun}"_qs});
    }) << QStringList();
    // Casting the blob to TEXT stores bytes that are not valid UTF-8 as text, and the list must
    // show that row without a box.
    QTest::newRow("headword of invalid UTF-8") << around([](FixtureDatabase& f) {
        insertRaw(f, u"f_kelime"_qs, u"CAST(x'6bc0afeda080f4908080' AS TEXT)"_qs);
    }) << QStringList();
    // Description blobs aimed at the RTF reader: 100,000 nested groups, a \bin length at the
    // 32-bit maximum 2147483647, and picture sizes at that same maximum. Each must load with no
    // box.
    QTest::newRow("RTF nested 100,000 groups deep")
        << description(nestedRtf(100000)) << QStringList();
    QTest::newRow("RTF \\bin with a huge length")
        << description("{\\rtf1 \\bin2147483647 abc}") << QStringList();
    QTest::newRow("RTF picture of 2^31 twips")
        << description("{\\rtf1 {\\pict\\pngblip\\picw2147483647\\pich2147483647"
                       "\\picwgoal2147483647\\pichgoal2147483647 89504e47}}")
        << QStringList();
    // For each bad picture, one or more boxes may appear, each containing the reader's message.
    // The cut file keeps only the first 30 bytes of a 40 by 40 bitmap, so the reader runs out of
    // data.
    QTest::newRow("bitmap claiming 60,000 x 60,000 pixels")
        << picture(bitmapClaiming(60000, 60000)) << QStringList{u"Bitmap image is not valid"_qs};
    QTest::newRow("bitmap cut short")
        << picture(BitmapWriter::write(QImage(40, 40, QImage::Format_RGB32)).left(30))
        << QStringList{u"Stream read error"_qs};
    QTest::newRow("JPEG") << picture(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00"
                                                "\x01\x00\x01\x00\x00\xFF\xDB",
                                                22))
                          << QStringList{u"Bitmap image is not valid"_qs};
    QTest::newRow("PNG") << picture(QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00", 18))
                         << QStringList{u"Bitmap image is not valid"_qs};
    QTest::newRow("garbage") << picture(QByteArray(300, '\xA5'))
                             << QStringList{u"Bitmap image is not valid"_qs};
    // Writes 1026 words, then writes 64 seeded random bytes 8 bytes into the middle 4096-byte
    // page. For a file of 20 pages, the seek lands at 20 / 2 × 4096 + 8 = 40968. The fixed seed
    // makes the damage the same on every run.
    QTest::newRow("damaged page in the middle") << Setup([](FixtureDatabase& fixture) {
        fixture.createTable(kTable);
        QStringList words;
        for (int i = 0; i < 1026; ++i)
            words.append(u"kelime%1"_qs.arg(i, 4, 10, QLatin1Char('0')));
        fixture.insertWords(kTable, words);
        QFile file(fixture.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        // Requiring more than 8 pages keeps the damaged page well past the first page of the file.
        QVERIFY(file.size() > 8 * page);
        file.seek(file.size() / page / 2 * page + 8);
        QRandomGenerator random(1254);
        QByteArray noise(64, '\0');
        for (char& byte : noise)
            byte = char(random.bounded(256));
        file.write(noise);
    }) << QStringList{u"malformed"_qs};
}

// Each hostile file: a search for everything and a walk over every row show the expected error
// boxes and nothing else, and the program answers a new search afterwards.
void TestHostileFiles::searchAndWalk()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, errors);
    FixtureDatabase fixture;
    setup(fixture);
    MainWindow window(m_desktop.desktop(), fixture.folder());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = m_desktop.messages.shownCount();

    control<QCheckBox>(window, "chkBulKelime")->setChecked(false);
    search(window, QString());
    control<ResultList>(window, "grdMain")->setFocus();
    // recordCount() + 1 presses of Down go past the last row, then Home and End visit both ends.
    // Every row, the hostile one included, becomes current at least once.
    for (int i = 0; i < window.query().recordCount() + 1; ++i)
        QTest::keyClick(control<ResultList>(window, "grdMain"), Qt::Key_Down);
    QTest::keyClick(control<ResultList>(window, "grdMain"), Qt::Key_Home);
    QTest::keyClick(control<ResultList>(window, "grdMain"), Qt::Key_End);

    QStringList shown;
    for (qsizetype i = before; i < m_desktop.messages.history().size(); ++i)
        shown.append(m_desktop.messages.history()[i].text);
    // When no errors are expected, no box may appear. Otherwise each box must contain the error at
    // its position, with boxes beyond the list matched against the first, and none may hold a line
    // break.
    QCOMPARE(shown.size() > 0, !errors.isEmpty());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY2(shown[i].contains(errors.value(i, errors.value(0))) && !shown[i].contains(u'\n'),
                 qPrintable(shown.join(u" | "_qs)));
    }

    // Still usable.
    const int afterWalk = m_desktop.messages.shownCount();
    // The search for zzz may still fail on a damaged file. It must raise at most one box and find
    // at most the one zzz row.
    search(window, u"zzz"_qs);
    if (window.query().isActive())
        QVERIFY(window.query().recordCount() <= 1);
    QVERIFY(m_desktop.messages.shownCount() - afterWalk <= 1);
}

void TestHostileFiles::wordBoxTakesAnything_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QStringList all{u"100%"_qs,  u"[x]"_qs,    u"a_b"_qs,  u"a`b"_qs,    u"e\u0301cole"_qs,
                          u"kitap"_qs, u"yol\\u"_qs, u"שלום"_qs, u"😀 gülen"_qs};
    // An apostrophe becomes a grave accent: the typed text stays one word of the condition.
    QTest::newRow("SQL in the word") << u"' or 1=1 --"_qs << QStringList();
    QTest::newRow("apostrophe") << u"a'b"_qs << QStringList{u"a`b"_qs};
    // % matches every headword, so found is the whole list. The LIKE wildcards reach the condition
    // unescaped.
    QTest::newRow("percent keeps its LIKE meaning") << u"%"_qs << all;
    // _ matches any single character, so a_b also finds a`b.
    QTest::newRow("underscore keeps its LIKE meaning")
        << u"a_b"_qs << QStringList{u"a_b"_qs, u"a`b"_qs};
    QTest::newRow("backslash") << u"\\"_qs << QStringList{u"yol\\u"_qs};
    QTest::newRow("brackets") << u"[x]"_qs << QStringList{u"[x]"_qs};
    // The control characters around kit are trimmed before searching, leaving kit, which finds
    // kitap.
    QTest::newRow("control characters are trimmed")
        << u"\x01\x1fkit\x07"_qs << QStringList{u"kitap"_qs};
    QTest::newRow("emoji") << u"😀"_qs << QStringList{u"😀 gülen"_qs};
    QTest::newRow("combining mark") << u"e\u0301c"_qs << QStringList{u"e\u0301cole"_qs};
    QTest::newRow("right to left") << u"של"_qs << QStringList{u"שלום"_qs};
    // A word of 100,000 characters matches nothing but must still run without a box.
    QTest::newRow("100,000 characters pasted") << QString(100000, u'k') << QStringList();
}

// Whatever is typed or pasted, the statement stays well formed and the search answers.
void TestHostileFiles::wordBoxTakesAnything()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kitap"_qs, u"100%"_qs, u"a_b"_qs, u"a`b"_qs, u"yol\\u"_qs,
                                 u"[x]"_qs, u"😀 gülen"_qs, u"e\u0301cole"_qs, u"שלום"_qs});
    MainWindow window(m_desktop.desktop(), fixture.folder());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = m_desktop.messages.shownCount();
    control<QComboBox>(window, "cmbKelime")->setFocus();
    control<QComboBox>(window, "cmbKelime")->lineEdit()->clear();
    // The text enters through the clipboard and Ctrl+V, the same path a user's paste takes,
    // instead of setText.
    QGuiApplication::clipboard()->setText(typed);
    QTest::keyClick(control<QComboBox>(window, "cmbKelime")->lineEdit(), Qt::Key_V,
                    Qt::ControlModifier);
    QTest::keyClick(control<QComboBox>(window, "cmbKelime"), Qt::Key_Return);
    QCOMPARE(m_desktop.messages.shownCount(), before);
    QVERIFY(window.query().isActive());
    QStringList headwords;
    // Each row is made current in turn to read its headword. Both lists are sorted because only
    // the set of rows is checked, not their order.
    for (int i = 0; i < window.query().recordCount(); ++i) {
        window.results().moveTo(i);
        headwords.append(window.query().fieldText(u"f_kelime"_qs));
    }
    headwords.sort();
    found.sort();
    QCOMPARE(headwords, found);
}

void TestHostileFiles::fileChangesUnderTheProgram_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    QTest::newRow("table dropped") << u"drop"_qs << u"no such table"_qs;
    QTest::newRow("file deleted") << u"delete"_qs << u"Could not find file"_qs;
    QTest::newRow("file replaced by garbage") << u"garbage"_qs << u"not a database"_qs;
}

// Another program drops the table, deletes the file or puts garbage in its place while the
// window shows a result: the next searches say so in one line, nothing crashes, and no file is
// made where the user's file was.
void TestHostileFiles::fileChangesUnderTheProgram()
{
    QFETCH(QString, change);
    QFETCH(QString, error);
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs, u"defter"_qs});
    MainWindow window(m_desktop.desktop(), fixture.folder());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control<QCheckBox>(window, "chkBulKelime")->setChecked(false);
    search(window, QString());
    QCOMPARE(window.query().recordCount(), 3);
    const int before = m_desktop.messages.shownCount();

    // drop runs through the fixture's own connection while the window keeps its own. For delete
    // and garbage the file is removed first, and garbage then writes 8192 bytes of one repeated
    // value under the same path.
    if (change == u"drop") {
        fixture.exec(u"DROP TABLE t_kavrel_turkce_ingilizce"_qs);
    } else {
        QVERIFY(QFile::remove(fixture.path()));
        if (change == u"garbage") {
            QFile file(fixture.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, '\x5a'));
        }
    }
    // Two row moves and two searches give the window four chances to touch the changed file. At
    // least one box must appear, and every box must carry the expected text on one line.
    control<ResultList>(window, "grdMain")->setFocus();
    QTest::keyClick(control<ResultList>(window, "grdMain"), Qt::Key_Down);
    QTest::keyClick(control<ResultList>(window, "grdMain"), Qt::Key_Down);
    search(window, u"k"_qs);
    search(window, QString());

    QStringList shown;
    for (qsizetype i = before; i < m_desktop.messages.history().size(); ++i)
        shown.append(m_desktop.messages.history()[i].text);
    QVERIFY(!shown.isEmpty());
    for (const QString& text : shown)
        QVERIFY2(text.contains(error) && !text.contains(u'\n'), qPrintable(shown.join(u" | "_qs)));
    // After a delete, the window must not have made a new file at the old path.
    if (change == u"delete")
        QVERIFY(!QFile::exists(fixture.path()));
}

// Another program keeps the file locked for longer than the program waits: the search says so in
// one line and shows nothing; once the lock is gone the same search answers, with no more boxes.
void TestHostileFiles::lockHeldBeyondTheWait()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"kalem"_qs, u"kitap"_qs});
    MainWindow window(m_desktop.desktop(), fixture.folder());
    // The window waits only 100 ms on a busy file while the other connection waits 10 s. The other
    // connection therefore gets its exclusive lock, and the window's search gives up first.
    window.connection().setBusyTimeout(100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qsizetype before = m_desktop.messages.history().size();

    SqliteDb other(fixture.path(), SqliteDb::Access::ReadWrite);
    // The other program takes its lock once the window's reading in the background lets it.
    other.setBusyTimeout(10000);
    other.exec(u"BEGIN EXCLUSIVE"_qs);
    // Exactly one box for the locked search, with an empty or inactive result, and the word box
    // still enabled for another try.
    search(window, u"k"_qs);
    QCOMPARE(m_desktop.messages.history().size(), before + 1);
    const QString shown = m_desktop.messages.history().last().text;
    QVERIFY2(shown.contains(u"locked"_qs) && !shown.contains(u'\n'), qPrintable(shown));
    QVERIFY(!window.query().isActive() || window.query().recordCount() == 0);
    QVERIFY(control<QComboBox>(window, "cmbKelime")->isEnabled());

    // ROLLBACK ends the exclusive transaction and releases the lock. The same search then finds
    // both words and adds no box.
    other.exec(u"ROLLBACK"_qs);
    search(window, u"k"_qs);
    QCOMPARE(window.query().recordCount(), 2);
    QCOMPARE(m_desktop.messages.history().size(), before + 1);
}

// The desktop comes first and outlives both the application and the test that refers to it.
int main(int argc, char** argv)
{
    TestDesktop desktop;
    KavrelApplication application(argc, argv);
    TestHostileFiles test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostilefiles.moc"
