/*
 * Checks when WordSuggestions offers headwords after a search, and which ones. The headwords of
 * one fixture table are folded once in initTestCase into m_headwords, which the tests share. A
 * typed word that is already a headword in any letter case gets nothing. ASCII typing, inflected
 * forms and typos lead to their headword, at most MaxShown of them and in the ranking of
 * Suggestions::of. stemsFor gives English stems to one table only, and those stems change what
 * offered finds.
 */
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/FoldedHeadwords.h"
#include "search/WordSuggestions.h"
#include "tests/support/FixtureDatabase.h"
#include "text/EnglishStems.h"
#include "text/Suggestions.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The one table the fixture fills and the headword index is read from.
const QString kTable = u"t_kavrel_turkce_ingilizce"_s;

} // namespace

// When the window offers suggestions after a search, and which.
class TestWordSuggestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void offered_data();
    void offered();
    void atMostFiveBestFirst();
    void stemsByTable_data();
    void stemsByTable();
    void englishStemsOffered();

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
    // Built only once the connection is open, from its headword index, then released in
    // cleanupTestCase.
    std::unique_ptr<const FoldedHeadwords> m_headwords;
};

void TestWordSuggestions::initTestCase()
{
    m_fixture.createTable(kTable);
    // The short words as, ask, asi, asa, ast, at, art and aşk are one edit or so from "asx",
    // giving atMostFiveBestFirst more than five candidates; Kitapçı, IŞIKLI and Ankara serve the
    // letter-case rows.
    m_fixture.insertWords(kTable,
                          {u"ışık"_s, u"bisiklet"_s, u"kitap"_s, u"Kitapçı"_s, u"IŞIKLI"_s,
                           u"ağaç"_s, u"göz"_s, u"gelmek"_s, u"Ankara"_s, u"aşk"_s, u"ask"_s,
                           u"asi"_s, u"asa"_s, u"ast"_s, u"as"_s, u"at"_s, u"art"_s});
    m_connection.setPath(m_fixture.path());
    m_connection.open();
    m_headwords = std::make_unique<const FoldedHeadwords>(m_connection.headwordIndex(kTable));
}

void TestWordSuggestions::cleanupTestCase()
{
    // The folded headwords are released first, then the connection is closed.
    m_headwords.reset();
    m_connection.close();
}

void TestWordSuggestions::offered_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");

    // The typed word is a headword in some letter case: the search found it, nothing is offered.
    QTest::newRow("headword as typed") << u"kitap"_s << QStringList();
    QTest::newRow("headword in ASCII upper case") << u"KITAP"_s << QStringList();
    QTest::newRow("headword in Turkish upper case") << u"KİTAP"_s << QStringList();
    QTest::newRow("headword in lower case") << u"kitapçı"_s << QStringList();
    QTest::newRow("headword in Turkish lower case") << u"ışıklı"_s << QStringList();
    // Blanks around the word are ignored before it is matched.
    QTest::newRow("headword with blanks around") << u"  ağaç "_s << QStringList();
    // A proper name typed in lower case still counts as the headword "Ankara".
    QTest::newRow("proper name") << u"ankara"_s << QStringList();
    // ASCII typing: the search finds «isik» only inside other words, or nothing.
    QTest::newRow("ASCII typing") << u"isik"_s << QStringList{u"ışık"_s};
    QTest::newRow("ASCII typing, upper case") << u"ISIK"_s << QStringList{u"ışık"_s};
    QTest::newRow("ASCII agac") << u"agac"_s << QStringList{u"ağaç"_s};
    // Inflected forms lead to their dictionary form.
    QTest::newRow("inflection") << u"kitaplarımızdan"_s << QStringList{u"kitap"_s};
    QTest::newRow("inflection typed in ASCII") << u"kitaplarimizdan"_s << QStringList{u"kitap"_s};
    // "ağacı" has its final c turned back into the ç of "ağaç".
    QTest::newRow("softening undone") << u"ağacı"_s << QStringList{u"ağaç"_s};
    // A conjugated verb leads to its infinitive headword.
    QTest::newRow("verb") << u"geliyorum"_s << QStringList{u"gelmek"_s};
    // Two swapped letters still reach the headword.
    QTest::newRow("typo") << u"kitpa"_s << QStringList{u"kitap"_s};
    // Nothing like any headword, or nothing typed.
    QTest::newRow("no headword near") << u"zzzzzz"_s << QStringList();
    QTest::newRow("blank") << u"   "_s << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
}

void TestWordSuggestions::offered()
{
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    const QStringList offered = WordSuggestions::offered(*m_headwords, word);
    // No answer is longer than MaxShown.
    QVERIFY(offered.size() <= WordSuggestions::MaxShown);
    QCOMPARE(offered, expected);
}

void TestWordSuggestions::atMostFiveBestFirst()
{
    // A typing error away from more than five headwords.
    const QString word = u"asx"_s;
    const FoldedHeadwords& headwords = *m_headwords;
    // With a limit of 10 the ranked list holds more than MaxShown entries, so the comparison below
    // checks that offered keeps the best ones in their order.
    const QStringList all = Suggestions::of(headwords, word, 10);
    // On failure the message lists the candidates found.
    QVERIFY2(all.size() > WordSuggestions::MaxShown, qPrintable(all.join(u' ')));
    QCOMPARE(WordSuggestions::offered(headwords, word), all.first(WordSuggestions::MaxShown));
}

void TestWordSuggestions::stemsByTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("english");
    // Each catalogue table gets a row; only t_kavrel_ingilizce_turkce expects stems.
    for (const QString& table : Catalogue::tables())
        QTest::newRow(qPrintable(table)) << table << (table == u"t_kavrel_ingilizce_turkce"_s);
    // A table outside the catalogue gets no stems.
    QTest::newRow("a table of no leaf") << u"t_other"_s << false;
}

// Only the English-Turkish dictionary's headwords are English; the others take no English stems.
void TestWordSuggestions::stemsByTable()
{
    QFETCH(QString, table);
    QFETCH(bool, english);
    const WordStems* stems = WordSuggestions::stemsFor(table);
    QCOMPARE(stems != nullptr, english);
    if (english)
        QCOMPARE(stems, &EnglishStems::installed());
}

void TestWordSuggestions::englishStemsOffered()
{
    // Its own database, so the English headwords stay apart from the shared Turkish table.
    FixtureDatabase fixture;
    const QString table = u"t_kavrel_ingilizce_turkce"_s;
    fixture.createTable(table);
    fixture.insertWords(table, {u"child"_s, u"chill"_s});
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.open();
    const FoldedHeadwords headwords(connection.headwordIndex(table));
    // With the table's stems, "children" leads to "child".
    QCOMPARE(WordSuggestions::offered(headwords, u"children"_s,
                                      {.stems = WordSuggestions::stemsFor(table)}),
             QStringList{u"child"_s});
    // Without stems "children" leads to nothing, so the suggestion above comes from the stems.
    QCOMPARE(WordSuggestions::offered(headwords, u"children"_s), QStringList());
}

QTEST_GUILESS_MAIN(TestWordSuggestions)
#include "tst_wordsuggestions.moc"
