// A search over several dictionaries at once: the root of the catalogue and its groups.
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SqlOracle.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using OracleRow = SqlOracle::OracleRow;

// The slots that search share one fixture, filled once by initTestCase; each slot that writes to a
// database builds a FixtureDatabase of its own, so that its rows never change the counts that the
// shared fixture's tests expect.
class TestEngineTables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void searchesGiveTheUnionInTurkishOrder_data();
    void searchesGiveTheUnionInTurkishOrder();
    void eachTableKeepsItsOwnOrder_data();
    void eachTableKeepsItsOwnOrder();
    void otherOrders_data();
    void otherOrders();
    void exactHeadwordIsCurrent_data();
    void exactHeadwordIsCurrent();
    void locateFindsTheFirstOfAnyTable();
    void largeTablesAreSearchedTogether_data();
    void largeTablesAreSearchedTogether();
    void tablesTheFileLacksArePassedOver();
    void pictureGoesIntoTheRowsOwnTable();
    void anotherProgramsCommitKeepsTheCurrentRow();

private:
    // Filled once in initTestCase and afterwards only read, through connections that each slot
    // opens on its path.
    FixtureDatabase m_fixture;
};

namespace {

// Table names come from the catalogue's captions, so these namespace constants name the same
// tables that Catalogue::tables() and tablesUnder() list.
const QString kTurkish = Catalogue::tableFor(u"Türkçe - İngilizce"_s);
const QString kEnglish = Catalogue::tableFor(u"İngilizce - Türkçe"_s);
const QString kElements = Catalogue::tableFor(u"Elementler"_s);
const QString kPhysics = Catalogue::tableFor(u"Fizik Terimleri"_s);
const QString kCountries = Catalogue::tableFor(u"Dünya Ülkeleri"_s);

// The rows of the open result, each as its table and id.
QList<OracleRow> rowsOf(DbQuery& query)
{
    // Each row is reached with moveTo, because fieldValue reads the current row only; on return
    // the query is left on its last row.
    QList<OracleRow> rows;
    for (int i = 0; i < query.recordCount(); ++i) {
        query.moveTo(i);
        rows.append(OracleRow{query.table(i), query.fieldValue(u"id"_s).toLongLong()});
    }
    return rows;
}

// Renders rows as "table:id" joined by spaces, for the failure message that sets the engine's rows
// beside the oracle's.
QString describe(const QList<OracleRow>& rows)
{
    QStringList shown;
    for (const OracleRow& row : rows)
        shown.append(row.table + u':' + QString::number(row.id));
    return shown.join(u' ');
}

} // namespace

// Five dictionaries whose headwords meet: the same word in several of them (in letter cases of
// its own), Turkish letters that sort apart from their Latin ones, and words found only through
// their descriptions.
void TestEngineTables::initTestCase()
{
    // Every catalogue table is created, even those left empty, so that a group of empty tables
    // searches to zero rows.
    for (const QString& table : Catalogue::tables())
        m_fixture.createTable(table);
    // The rows come to 23 in all: 9 Turkish, 7 English, 3 elements, 2 physics terms and 2
    // countries, which is the count of the every-row cases below.
    m_fixture.insertWords(kTurkish, {u"kitap"_s, u"Hidrojen"_s, u"ılık"_s, u"iğne"_s, u"çay"_s,
                                     u"cam"_s, u"kitapçı"_s, u"Işık"_s, u"zaman"_s});
    m_fixture.insertWords(kEnglish, {u"book"_s, u"hydrogen"_s, u"kitap"_s, u"cat"_s, u"Zaman"_s,
                                     u"ink"_s, u"İnce"_s});
    // The description mentions "kitap" while the headword does not, so only a description search
    // of the BİLİM group finds this row.
    m_fixture.insert(kElements, {u"hidrojen"_s, u"En hafif element; kitap sayfası değil."_s});
    m_fixture.insert(kElements, {u"Helyum"_s, u"Soy gaz."_s});
    m_fixture.insert(kElements, {u"Çinko"_s, u"Metal."_s});
    // The headword shares no prefix with "hidrojen", so a description search for "hidrojen" finds
    // this row only through its description.
    m_fixture.insert(kPhysics, {u"ışık"_s, u"Görünür ışınım; hidrojen çizgileri."_s});
    m_fixture.insert(kPhysics, {u"Kütle"_s, u"Madde miktarı."_s});
    m_fixture.insert(kCountries, {u"Çad"_s, u"Afrika'da bir ülke."_s});
    m_fixture.insert(kCountries, {u"Kitap Adası"_s, u"Yok böyle bir ülke."_s});
}

void TestEngineTables::searchesGiveTheUnionInTurkishOrder_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("waits");

    // A search that derives the tables' data, and one that scans the tables without it.
    for (const bool waits : {true, false}) {
        const char* mode = waits ? "derived" : "scanned";
        QTest::addRow("root, every row, %s", mode)
            << u"TÜM KAVRELLER"_s << QString() << false << false << 23 << waits;
        QTest::addRow("root, prefix, %s", mode)
            << u"TÜM KAVRELLER"_s << u"kitap"_s << false << false << 4 << waits;
        QTest::addRow("root, inside, %s", mode)
            << u"TÜM KAVRELLER"_s << u"ık"_s << true << false << 3 << waits;
        QTest::addRow("root, descriptions, %s", mode)
            << u"TÜM KAVRELLER"_s << u"hidrojen"_s << false << true << 3 << waits;
        // The scan compares an ASCII start of a headword alone, and folds the rest.
        QTest::addRow("root, Turkish letter prefix, %s", mode)
            << u"TÜM KAVRELLER"_s << u"ç"_s << false << false << 3 << waits;
        QTest::addRow("root, capital I prefix, %s", mode)
            << u"TÜM KAVRELLER"_s << u"I"_s << false << false << 6 << waits;
        // One row: İnce matches, while ink, whose third letter differs, does not.
        QTest::addRow("root, dotted capital, %s", mode)
            << u"TÜM KAVRELLER"_s << u"ince"_s << false << false << 1 << waits;
        QTest::addRow("root, nothing, %s", mode)
            << u"TÜM KAVRELLER"_s << u"yok"_s << false << false << 0 << waits;
        // The BİLİM group holds the elements and physics terms; "h" starts hidrojen and Helyum, so
        // 2.
        QTest::addRow("group, %s", mode) << u"BİLİM"_s << u"h"_s << false << false << 2 << waits;
        QTest::addRow("group, descriptions, %s", mode)
            << u"BİLİM"_s << u"kitap"_s << false << true << 1 << waits;
        QTest::addRow("group, every row, %s", mode)
            << u"BİLİM"_s << QString() << false << false << 5 << waits;
        QTest::addRow("group of empty tables, %s", mode)
            << u"TARİH"_s << QString() << false << false << 0 << waits;
        QTest::addRow("dictionary, %s", mode)
            << u"Türkçe - İngilizce"_s << u"kitap"_s << true << false << 2 << waits;
    }
}

// The rows and order of a search over several tables are those of stock SQLite over the union of
// the tables' rows, ordered by the Turkish collation, then by the order of the tables.
void TestEngineTables::searchesGiveTheUnionInTurkishOrder()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(int, count);
    QFETCH(bool, waits);

    DbConnection connection;
    connection.setPath(m_fixture.path());
    // Each case runs once with derived data and once with a plain scan; both must give the
    // oracle's rows.
    connection.setSearchesDerive(waits);
    connection.open();
    DbQuery query(&connection);
    const WordSearch::Search search{Catalogue::tablesUnder(caption), word, insideWord,
                                    insideDescription};
    WordSearch::run(query, search);
    const QList<OracleRow> found = rowsOf(query);
    // The oracle is given the request that the engine built, so it checks the rows and their order
    // against that request and not against the test's own parameters.
    const QList<OracleRow> expected = SqlOracle::rows(m_fixture.path(), query.request());
    QVERIFY2(found == expected,
             qPrintable(u"engine: %1\noracle: %2"_s.arg(describe(found), describe(expected))));
    QCOMPARE(found.size(), count);
    // The query reads several tables exactly when the caption covers more than one table, so a
    // single dictionary keeps to a one-table read.
    QCOMPARE(query.readsSeveralTables(), search.tables.size() > 1);
}

void TestEngineTables::eachTableKeepsItsOwnOrder_data()
{
    // Reuses the same rows; the waits column is filled but not fetched here, so these searches
    // keep the connection's default setting.
    searchesGiveTheUnionInTurkishOrder_data();
}

// Each table's rows come in the order that the search of that dictionary alone gives.
void TestEngineTables::eachTableKeepsItsOwnOrder()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);

    DbConnection connection;
    connection.setPath(m_fixture.path());
    connection.open();
    DbQuery all(&connection);
    WordSearch::run(all, {Catalogue::tablesUnder(caption), word, insideWord, insideDescription});
    const QList<OracleRow> together = rowsOf(all);
    // For each table the rows of the joint search, filtered to that table, must equal the search
    // of that table alone, in the same order.
    for (const QString& table : Catalogue::tablesUnder(caption)) {
        DbQuery alone(&connection);
        WordSearch::run(alone, {{table}, word, insideWord, insideDescription});
        QList<OracleRow> ofTable;
        for (const OracleRow& row : together) {
            if (row.table == table)
                ofTable.append(row);
        }
        QCOMPARE(ofTable, rowsOf(alone));
    }
}

void TestEngineTables::otherOrders_data()
{
    // Patterns use SQL LIKE wildcards, for example "%ı%" for any headword that holds a dotless ı.
    QTest::addColumn<QueryRequest::Order>("order");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<bool>("waits");
    for (const bool waits : {true, false}) {
        const char* mode = waits ? "derived" : "scanned";
        QTest::addRow("descending, %s", mode)
            << QueryRequest::Order::HeadwordDescending << QStringList() << waits;
        QTest::addRow("descending, found, %s", mode)
            << QueryRequest::Order::HeadwordDescending << QStringList{u"%ı%"_s} << waits;
        QTest::addRow("table order, %s", mode)
            << QueryRequest::Order::None << QStringList() << waits;
        QTest::addRow("table order, found, %s", mode)
            << QueryRequest::Order::None << QStringList{u"k%"_s} << waits;
    }
}

void TestEngineTables::otherOrders()
{
    QFETCH(QueryRequest::Order, order);
    QFETCH(QStringList, patterns);
    QFETCH(bool, waits);
    DbConnection connection;
    connection.setPath(m_fixture.path());
    connection.setSearchesDerive(waits);
    connection.open();
    DbQuery query(&connection);
    // The request here is built directly: all tables, the given patterns, an empty third member
    // and the chosen order.
    query.open({Catalogue::tables(), patterns, {}, order});
    const QList<OracleRow> found = rowsOf(query);
    const QList<OracleRow> expected = SqlOracle::rows(m_fixture.path(), query.request());
    QVERIFY2(found == expected,
             qPrintable(u"engine: %1\noracle: %2"_s.arg(describe(found), describe(expected))));
    // At least one row must be found, so that the comparison with the oracle is not met by two
    // empty lists.
    QVERIFY(!found.isEmpty());
}

void TestEngineTables::exactHeadwordIsCurrent_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("headword");
    // Equal headwords: the first dictionary of the catalogue comes first.
    QTest::newRow("root, equal") << u"TÜM KAVRELLER"_s << u"KİTAP"_s << kTurkish << u"kitap"_s;
    // In the Turkish order a small letter comes before its capital.
    QTest::newRow("root, letter case")
        << u"TÜM KAVRELLER"_s << u"HİDROJEN"_s << kElements << u"hidrojen"_s;
    QTest::newRow("group") << u"BİLİM"_s << u"Hidrojen"_s << kElements << u"hidrojen"_s;
    QTest::newRow("root, dotless") << u"TÜM KAVRELLER"_s << u"IŞIK"_s << kPhysics << u"ışık"_s;
    QTest::newRow("dictionary, dotless")
        << u"Türkçe - İngilizce"_s << u"Işık"_s << kTurkish << u"Işık"_s;
    // No headword is exactly "kita"; the first row of the result, kitap of the Turkish table,
    // stays current.
    QTest::newRow("no such headword: the first row")
        << u"TÜM KAVRELLER"_s << u"kita"_s << kTurkish << u"kitap"_s;
}

void TestEngineTables::exactHeadwordIsCurrent()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(QString, table);
    QFETCH(QString, headword);
    DbConnection connection;
    connection.setPath(m_fixture.path());
    connection.open();
    DbQuery query(&connection);
    // Searches inside headwords but not inside descriptions, then checks which row the search made
    // current.
    WordSearch::run(query, {Catalogue::tablesUnder(caption), word, true, false});
    // A negative index would mean no row is current, and table() would have no row to read.
    QVERIFY(query.currentIndex() >= 0);
    QCOMPARE(query.table(query.currentIndex()), table);
    QCOMPARE(query.fieldText(u"f_kelime"_s), headword);
}

// The alphabet bar's locate lands on the first row of the letter, whichever table holds it.
void TestEngineTables::locateFindsTheFirstOfAnyTable()
{
    DbConnection connection;
    connection.setPath(m_fixture.path());
    connection.open();
    DbQuery query(&connection);
    // Ascending headword order is opened first, since locate is expected to land on the first row
    // of a letter in that order.
    query.open({Catalogue::tables(), {}, {}, QueryRequest::Order::HeadwordAscending});
    struct Case {
        QString key;
        QString table;
        QString headword;
    };
    // Small ı finds ılık before Işık, because a small letter sorts before its capital; h finds
    // Helyum before hidrojen, since e sorts before i.
    const QList<Case> cases = {{u"ç"_s, kCountries, u"Çad"_s},   {u"Ç"_s, kCountries, u"Çad"_s},
                               {u"h"_s, kElements, u"Helyum"_s}, {u"ı"_s, kTurkish, u"ılık"_s},
                               {u"İ"_s, kTurkish, u"iğne"_s},    {u"z"_s, kTurkish, u"zaman"_s}};
    for (const Case& c : cases) {
        const QueryMove move = query.locate(u"f_kelime"_s, {c.key}, true);
        QVERIFY2(move.found, qPrintable(c.key));
        QCOMPARE(query.table(query.currentIndex()), c.table);
        QCOMPARE(query.fieldText(u"f_kelime"_s), c.headword);
    }
    // No headword in any table starts with x, so the locate reports nothing found.
    QVERIFY(!query.locate(u"f_kelime"_s, {u"x"_s}, true).found);
}

void TestEngineTables::largeTablesAreSearchedTogether_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<bool>("waits");
    for (const bool waits : {true, false}) {
        const char* mode = waits ? "derived" : "scanned";
        QTest::addRow("inside, %s", mode) << u"ar"_s << true << false << waits;
        QTest::addRow("prefix, %s", mode) << u"k"_s << false << false << waits;
        QTest::addRow("descriptions, %s", mode) << u"ar"_s << false << true << waits;
    }
}

// Tables large enough that their rows are matched on several cores give the oracle's rows, the
// first time and once the folded descriptions are kept.
void TestEngineTables::largeTablesAreSearchedTogether()
{
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(bool, waits);
    FixtureDatabase fixture;
    const QStringList tables = Catalogue::tablesUnder(u"KAVRELLER"_s);
    // The 29 letters of the Turkish alphabet, in alphabetical order, used as the digits of the
    // generated headwords.
    const QString letters = u"abcçdefgğhıijklmnoöprsştuüvyz"_s;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        fixture.createTable(tables.at(t));
        QStringList words;
        // Twelve thousand rows for each table, enough for matching to be spread over several
        // cores.
        for (int i = 0; i < 12000; ++i) {
            QString headword;
            // n is written in base 29, lowest digit first, until five letters; once n reaches zero
            // the rest are "a". For i=1 and t=0, n=7 gives "g", then "aaaa": "gaaaa".
            for (int n = i * 7 + int(t); headword.size() < 5; n /= int(letters.size()))
                headword.append(letters.at(n % letters.size()));
            // Every third headword is upper-cased, so the search must fold letter case in both of
            // its modes.
            words.append(i % 3 == 0 ? headword.toUpper() : headword);
        }
        fixture.insertWords(tables.at(t), words);
    }
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.setSearchesDerive(waits);
    connection.open();
    DbQuery query(&connection);
    // The second run uses the same connection, after the first has kept the folded descriptions,
    // and must give the same rows as the oracle.
    for (int time = 0; time < 2; ++time) {
        WordSearch::run(query, {tables, word, insideWord, insideDescription});
        const QList<OracleRow> expected = SqlOracle::rows(fixture.path(), query.request());
        QCOMPARE(query.recordCount(), expected.size());
        // More than 100 expected rows makes sure that the search covers a large result and not a
        // handful of rows.
        QVERIFY(expected.size() > 100);
        for (int i = 0; i < query.recordCount(); ++i) {
            query.moveTo(i);
            QCOMPARE(query.table(i), expected.at(i).table);
            QCOMPARE(query.fieldValue(u"id"_s).toLongLong(), expected.at(i).id);
        }
    }
}

// A file made before a dictionary was added lacks its table: a search of several passes over it,
// while a search of that dictionary alone reports it.
void TestEngineTables::tablesTheFileLacksArePassedOver()
{
    FixtureDatabase fixture;
    fixture.createTable(kEnglish);
    fixture.insertWords(kEnglish, {u"book"_s, u"bookcase"_s});
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.open();
    DbQuery query(&connection);
    // Only the English table exists; a search over every catalogue table passes over the rest and
    // finds book and bookcase.
    WordSearch::run(query, {Catalogue::tables(), u"book"_s, false, false});
    QCOMPARE(query.recordCount(), 2);
    QCOMPARE(query.table(0), kEnglish);
    try {
        // Searching the missing table alone must throw an EngineError, and its message names the
        // table.
        WordSearch::run(query, {{kTurkish}, u"book"_s, false, false});
        QFAIL("a dictionary without a table opened");
    } catch (const EngineError& error) {
        QCOMPARE(error.message(), u"no such table: "_s + kTurkish);
    }
}

// Two tables hold the same headword under the same row id: the picture goes to the current row's
// own table only.
void TestEngineTables::pictureGoesIntoTheRowsOwnTable()
{
    FixtureDatabase fixture;
    for (const QString& table : Catalogue::tablesUnder(u"BİLİM"_s))
        fixture.createTable(table);
    fixture.insertWords(kPhysics, {u"Hidrojen"_s});
    fixture.insertWords(kElements, {u"Hidrojen"_s});
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.open();
    DbQuery query(&connection);
    WordSearch::run(query, {Catalogue::tablesUnder(u"BİLİM"_s), u"hidrojen"_s, false, false});
    QCOMPARE(query.recordCount(), 2);
    // Both rows hold Hidrojen, so the table decides their order; the check below confirms that row
    // 1 is the elements table.
    query.moveTo(1);
    QCOMPARE(query.table(1), kElements);
    // 42 bytes: "BM" followed by 40 'e' bytes.
    const QByteArray bytes = QByteArray("BM") + QByteArray(40, 'e');
    query.savePicture(bytes);
    QCOMPARE(fixture.picture(kElements, u"Hidrojen"_s), std::optional<QByteArray>(bytes));
    // The physics row is still there and holds no picture bytes, although it has the same headword
    // and row id.
    QCOMPARE(fixture.picture(kPhysics, u"Hidrojen"_s), std::optional<QByteArray>(QByteArray()));
    query.moveTo(0);
    // Moving back to the physics row reads a null picture, so the value saved for the other table
    // does not show on this row.
    QCOMPARE(query.fieldValue(u"f_resim"_s), QVariant());
}

// Another program adds a row to one of the tables: the next move selects the rows of every table
// again, and the current row stays the same entry of the same table.
void TestEngineTables::anotherProgramsCommitKeepsTheCurrentRow()
{
    FixtureDatabase fixture;
    for (const QString& table : Catalogue::tablesUnder(u"KAVRELLER"_s))
        fixture.createTable(table);
    fixture.insertWords(kTurkish, {u"kalem"_s, u"kitap"_s});
    fixture.insertWords(kEnglish, {u"kitap"_s, u"kite"_s});
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.open();
    DbQuery query(&connection);
    // Prefix "k" orders kalem, kitap (Turkish), kitap (English) and kite, so index 2 is the
    // English kitap.
    WordSearch::run(query, {Catalogue::tablesUnder(u"KAVRELLER"_s), u"k"_s, false, false});
    query.moveTo(2);
    QCOMPARE(query.table(2), kEnglish);
    QCOMPARE(query.fieldText(u"f_kelime"_s), u"kitap"_s);

    // kaftan sorts before kalem, so once it is added every row shifts down by one: five rows, and
    // the English kitap moves from 2 to 3.
    fixture.insertWords(kEnglish, {u"kaftan"_s});
    // A move of zero rows is enough to notice the other program's commit and select every table's
    // rows again.
    const QueryMove move = query.moveBy(0);
    QVERIFY(move.reselected);
    QCOMPARE(query.recordCount(), 5);
    QCOMPARE(query.currentIndex(), 3);
    QCOMPARE(query.table(3), kEnglish);
    QCOMPARE(query.fieldText(u"f_kelime"_s), u"kitap"_s);
}

// Runs the slots without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestEngineTables)
#include "tst_enginetables.moc"
