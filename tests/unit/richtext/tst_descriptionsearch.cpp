/*
 * Fills a fixture table with five RTF descriptions and one plain one. It then opens a connection
 * that extracts description text with descriptionSearchText, and checks that word and pattern
 * searches match only what the pane would show. initTestCase must run first, because it creates
 * the table, inserts the rows and wires the extractor into the connection that every later slot
 * shares. The extraction slot calls descriptionSearchText directly. The last slot repeats the rows
 * 1500 times in a second table and checks that the counts scale.
 */
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "richtext/DescriptionSearch.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"

#include <QtTest>

// The search inside descriptions matches the text that the description pane shows, not the
// markup of the stored RTF document.
namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

const char* const kDescriptions[][2] = {
    {"d1", "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}}"
           "{\\colortbl;\\red0\\green0\\blue128;}\\viewkind4\\uc1\\pard\\f0\\fs16 "
           "\\'e7i\\'e7ek a\\'e7ar\\par\n}"},
    {"d2", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\uc1 k\\u305?\\u351?\\u305?n "
           "so\\u287?uk\\par}"},
    {"d3", "{\\rtf1\\ansi {\\fonttbl{\\f0 Tahoma;}}\\b ki\\b0 tap okur}"},
    {"d4", "{\\rtf1\\ansi resim {\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 "
           "89504e470d0a1a0a0000000d49484452abcdef}} burada}"},
    {"d5", "düz metin çiçek\nikinci satır"},
    {"d6", "{\\rtf1\\ansi {\\stylesheet{\\s0 Normal gizli;}}{\\*\\generator Yazar 5;}g\\'f6r\\'fcn"
           "en}"},
};

} // namespace

class TestDescriptionSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matchesTheShownText_data();
    void matchesTheShownText();
    void patternMatchesTheShownText_data();
    void patternMatchesTheShownText();
    void extraction_data();
    void extraction();
    void largeTableOnEveryCore();

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
};

void TestDescriptionSearch::initTestCase()
{
    m_fixture.createTable(kTable);
    // Headwords are ASCII, while descriptions hold UTF-8 letters as in d5, so each is decoded its
    // own way.
    for (const auto& [headword, description] : kDescriptions)
        m_fixture.insert(kTable, {QString::fromLatin1(headword), QString::fromUtf8(description)});
    m_connection.setPath(m_fixture.path());
    m_connection.open();
    // The extractor must be set before any query runs. Only then do searches see the shown text
    // rather than the raw RTF.
    m_connection.setDescriptionText(descriptionSearchText);
}

void TestDescriptionSearch::matchesTheShownText_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");
    // Expected headwords are listed in the order the query returns them. The upper-case rows show
    // that matching ignores case with Turkish pairs, where İ matches i.
    QTest::newRow("çiçek through \\'hh") << u"çiçek"_qs << QStringList{u"d1"_qs, u"d5"_qs};
    QTest::newRow("ÇİÇEK") << u"ÇİÇEK"_qs << QStringList{u"d1"_qs, u"d5"_qs};
    QTest::newRow("kışın through \\u") << u"kışın"_qs << QStringList{u"d2"_qs};
    QTest::newRow("SOĞUK") << u"SOĞUK"_qs << QStringList{u"d2"_qs};
    QTest::newRow("word split by formatting") << u"kitap"_qs << QStringList{u"d3"_qs};
    QTest::newRow("across a paragraph end") << u"açar"_qs << QStringList{u"d1"_qs};
    QTest::newRow("plain text as it is") << u"ikinci"_qs << QStringList{u"d5"_qs};
    QTest::newRow("görünen") << u"görünen"_qs << QStringList{u"d6"_qs};
    // These words exist only in markup: control words, the font table, picture hex, the style
    // sheet, the generator, and "e7i" taken from the escape \'e7i. None may match.
    QTest::newRow("control word par") << u"par"_qs << QStringList();
    QTest::newRow("rtf") << u"rtf"_qs << QStringList();
    QTest::newRow("font name") << u"Tahoma"_qs << QStringList();
    QTest::newRow("font size") << u"fs16"_qs << QStringList();
    QTest::newRow("picture data") << u"abcdef"_qs << QStringList();
    QTest::newRow("style sheet") << u"gizli"_qs << QStringList();
    QTest::newRow("generator") << u"Yazar"_qs << QStringList();
    QTest::newRow("escape code") << u"e7i"_qs << QStringList();
}

void TestDescriptionSearch::matchesTheShownText()
{
    QFETCH(QString, word);
    QFETCH(QStringList, found);
    DbQuery query(&m_connection);
    WordSearch::run(query, {{kTable}, word, false, true});
    QStringList headwords;
    // The loop reads the current record and then steps, so it visits recordCount rows starting
    // from the first.
    for (int i = 0; i < query.recordCount(); ++i) {
        headwords.append(query.fieldText(u"f_kelime"_qs));
        query.moveBy(1);
    }
    QCOMPARE(headwords, found);
}

void TestDescriptionSearch::patternMatchesTheShownText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("par, a control word") << u"%par%"_qs << QStringList();
    QTest::newRow("ansi, a control word") << u"%ansi%"_qs << QStringList();
    QTest::newRow("phrase split by markup") << u"%kitap okur%"_qs << QStringList{u"d3"_qs};
    QTest::newRow("letters written as escapes") << u"%ÇİÇEK%"_qs << QStringList{u"d1"_qs, u"d5"_qs};
}

// One pattern on descriptions, as a request of its own rather than the word search's five.
void TestDescriptionSearch::patternMatchesTheShownText()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, found);
    DbQuery query(&m_connection);
    // Ordering by headword fixes the result order, so d1 comes before d5 in the last row.
    query.open({{kTable}, {}, {pattern}, QueryRequest::Order::HeadwordAscending});
    QStringList headwords;
    for (int i = 0; i < query.recordCount(); ++i, query.moveBy(1))
        headwords.append(query.fieldText(u"f_kelime"_qs));
    QCOMPARE(headwords, found);
}

void TestDescriptionSearch::extraction_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("text");
    // read says whether descriptionSearchText takes the value as RTF. text is compared only then,
    // after simplified() has folded the paragraph breaks into single spaces.
    QTest::newRow("RTF") << QByteArray("{\\rtf1 a\\par b}") << true << u"a b"_qs;
    QTest::newRow("code page bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254 \xe7\xfd}") << true << u"çı"_qs;
    QTest::newRow("UTF-8 text") << QByteArray("{\\rtf1 çı}") << true << u"çı"_qs;
    QTest::newRow("no code page named")
        << QByteArray("{\\rtf1\\ansi {\\b kal\\'fdn yar\\'fdm}}") << true << u"kalın yarım"_qs;
    QTest::newRow("after a byte order mark")
        << QByteArray("\xEF\xBB\xBF{\\rtf1 a}") << true << u"a"_qs;
    // The explicit length of 14 is needed because ç and ı take two UTF-8 bytes each. It keeps the
    // zero and the \xff, so the row checks that extraction stops at the zero.
    QTest::newRow("UTF-8 text up to a zero byte")
        << QByteArray("{\\rtf1 çı\0\xff}", 14) << true << u"çı"_qs;
    QTest::newRow("plain text") << QByteArray("çiçek") << false << QString();
    // Unclosed groups still count as read, yet they yield no shown text.
    QTest::newRow("broken RTF") << QByteArray("{\\rtf1 {{{") << true << QString();
}

void TestDescriptionSearch::extraction()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, read);
    QFETCH(QString, text);
    std::u16string shown;
    // shown receives UTF-16 text, and the returned flag alone decides whether it is compared.
    const bool wasRead =
        descriptionSearchText(std::string_view(stored.constData(), size_t(stored.size())), shown);
    QCOMPARE(wasRead, read);
    if (read)
        QCOMPARE(QString::fromStdU16String(shown).simplified(), text);
}

// Enough descriptions that the search hands them to worker threads in many batches, each thread
// reading RTF with its own reader.
void TestDescriptionSearch::largeTableOnEveryCore()
{
    const QString table = u"t_genel"_qs;
    m_fixture.createTable(table);
    // One transaction wraps all 1500 × 6 = 9000 inserts, so the fill commits once.
    m_fixture.exec(u"BEGIN"_qs);
    const int copies = 1500;
    for (int i = 0; i < copies; ++i) {
        for (const auto& [headword, description] : kDescriptions)
            m_fixture.insert(table, {QString::fromLatin1(headword) + QString::number(i),
                                     QString::fromUtf8(description)});
    }
    m_fixture.exec(u"COMMIT"_qs);
    DbQuery query(&m_connection);
    for (const auto& [word, perCopy] :
         {std::pair{u"çiçek"_qs, 2}, {u"kitap"_qs, 1}, {u"SOĞUK"_qs, 1}, {u"par"_qs, 0}}) {
        WordSearch::run(query, {{table}, word, false, true});
        QCOMPARE(query.recordCount(), perCopy * copies);
    }
}

QTEST_GUILESS_MAIN(TestDescriptionSearch)
#include "tst_descriptionsearch.moc"
