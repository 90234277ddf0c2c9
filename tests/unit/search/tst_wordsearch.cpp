/*
 * Checks WordSearch against a fixture database that holds every table of the catalogue. It covers
 * the SQL text of a run search, the LIKE patterns of the five case forms, the form in which
 * patterns are stored, whether a word enters the history, and the text of elapsed seconds.
 * initTestCase creates the tables and opens the one connection that the data-driven tests share.
 */
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SqlOracle.h"
#include "text/TurkishText.h"

#include <QtTest>

class TestWordSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void requestText_data();
    void requestText();
    void requestHoldsTheCaseForms_data();
    void requestHoldsTheCaseForms();
    void patternsAsStored_data();
    void patternsAsStored();
    void history_data();
    void history();
    void seconds_data();
    void seconds();

private:
    // Constructed before and destroyed after m_connection, which opens the fixture's path in
    // initTestCase.
    FixtureDatabase m_fixture;
    DbConnection m_connection;
};

void TestWordSearch::initTestCase()
{
    // Every table of the catalogue exists, so whichever tables a caption leads to in requestText
    // are there to query.
    for (const QString& table : Catalogue::tables())
        m_fixture.createTable(table);
    m_connection.setPath(m_fixture.path());
    m_connection.open();
}

void TestWordSearch::requestText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QString>("expected");

    // The caption of several rows; it leads to t_kavrel_turkce_ingilizce.
    const QString tr = u"Türkçe - İngilizce"_qs;
    // With insideWord the headword patterns open with a percent sign, and insideDescription adds
    // the same five forms on f_aciklama after the headword conditions.
    QTest::newRow("Çiçek, both boxes")
        << tr << u"Çiçek"_qs << true << true
        << u"select * from t_kavrel_turkce_ingilizce"
           " where f_kelime like '%Çiçek%' or f_kelime like '%ÇIçEK%' or f_kelime like '%Çiçek%'"
           " or f_kelime like '%ÇİÇEK%' or f_kelime like '%çiçek%' or f_aciklama like '%Çiçek%'"
           " or f_aciklama like '%ÇIçEK%' or f_aciklama like '%Çiçek%' or f_aciklama like "
           "'%ÇİÇEK%' or f_aciklama like '%çiçek%' order by f_kelime ASC"_qs;
    // Neither box: prefix patterns only, as in 'kitap%', and no description conditions.
    QTest::newRow("kitap, no box")
        << tr << u"kitap"_qs << false << false
        << u"select * from t_kavrel_turkce_ingilizce"
           " where f_kelime like 'kitap%' or f_kelime like 'KITAP%' or f_kelime like 'kitap%' or "
           "f_kelime like 'KİTAP%' or f_kelime like 'kitap%' order by f_kelime ASC"_qs;
    // An empty word gives a statement with no where clause, whatever the boxes say; this caption
    // leads to t_tarih_tarvenik.
    QTest::newRow("empty word ignores the boxes")
        << u"Tarvenik"_qs << QString() << true << true
        << u"select * from t_tarih_tarvenik order by f_kelime ASC"_qs;
    // A word of spaces alone is taken as empty: no conditions, even with insideDescription set.
    QTest::newRow("spaces only")
        << tr << u"   "_qs << false << true
        << u"select * from t_kavrel_turkce_ingilizce order by f_kelime ASC"_qs;
    // Inside a word the first three forms keep their spaces between the percent signs, while the
    // fourth and fifth come without them, as '%AB%' and '%ab%'.
    QTest::newRow("spaces around, inside word")
        << tr << u"  ab  "_qs << true << false
        << u"select * from t_kavrel_turkce_ingilizce where f_kelime like '%  ab  %' or "
           "f_kelime like '%  AB  %' or f_kelime like '%  ab  %' or f_kelime like '%AB%' or "
           "f_kelime like '%ab%' order by f_kelime ASC"_qs;
    // As a prefix the leading spaces go and the trailing ones stay before the wildcard: 'ab  %'.
    QTest::newRow("spaces around, prefix")
        << tr << u"  ab  "_qs << false << false
        << u"select * from t_kavrel_turkce_ingilizce where f_kelime like 'ab  %' or "
           "f_kelime like 'AB  %' or f_kelime like 'ab  %' or f_kelime like 'AB%' or f_kelime "
           "like 'ab%' order by f_kelime ASC"_qs;
    // The apostrophe becomes a grave accent in every form; this caption leads to t_diger.
    QTest::newRow("apostrophe") << u"Sizin Ekledikleriniz"_qs << u"d'or"_qs << true << false
                                << u"select * from t_diger where f_kelime like '%d`or%' or "
                                   "f_kelime like '%D`OR%' or f_kelime like '%d`or%' or f_kelime "
                                   "like '%D`OR%' or f_kelime like '%d`or%' order by f_kelime "
                                   "ASC"_qs;
    // Percent and underscore pass into the patterns unescaped, so 'a%_b%' keeps them as LIKE
    // wildcards.
    QTest::newRow("percent and underscore")
        << u"Elementler"_qs << u"a%_b"_qs << false << false
        << u"select * from t_bilim_element where f_kelime like 'a%_b%' or f_kelime like "
           "'A%_B%' or f_kelime like 'a%_b%' or f_kelime like 'A%_B%' or f_kelime like 'a%_b%' "
           "order by f_kelime ASC"_qs;
    // A prefix search on the headword still wraps the description patterns in percent signs at
    // both ends.
    QTest::newRow("description with prefix search keeps both percent signs")
        << u"Elementler"_qs << u"ılık"_qs << false << true
        << u"select * from t_bilim_element where f_kelime like 'ılık%' or f_kelime like "
           "'ıLıK%' or f_kelime like 'ılık%' or f_kelime like 'ILIK%' or f_kelime like 'ılık%' "
           "or f_aciklama like '%ılık%' or f_aciklama like '%ıLıK%' or f_aciklama like '%ılık%' "
           "or f_aciklama like '%ILIK%' or f_aciklama like '%ılık%' order by f_kelime ASC"_qs;
    // The group caption's tables are those the statement lists, here only t_din_kuran.
    QTest::newRow("a group searches its dictionaries")
        << u"DİNİ BİLGİLER"_qs << u"x"_qs << false << false
        << u"select * from t_din_kuran where f_kelime like 'x%' or f_kelime "
           "like 'X%' or f_kelime like 'x%' or f_kelime like 'X%' or f_kelime like 'x%' order by "
           "f_kelime ASC"_qs;
}

// The request written as SQL text: the statement of a search, with the five case forms of the
// word in LIKE conditions, apostrophes as grave accents, each pattern trimmed.
void TestWordSearch::requestText()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(QString, expected);
    DbQuery query(&m_connection);
    // The search brings the caption's tables, the word and the two boxes; run builds the request
    // and executes it on the query.
    WordSearch::run(query, {Catalogue::tablesUnder(caption), word, insideWord, insideDescription});
    // SqlOracle renders the request as the SQL text compared with the row.
    QCOMPARE(SqlOracle::statement(query.request()), expected);
    QVERIFY(query.isActive());
}

void TestWordSearch::requestHoldsTheCaseForms_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    // Five words, each with both values of both flags, give twenty rows, named as in "kitap 01"
    // for insideWord false and insideDescription true.
    for (const QString& word : {u"kitap"_qs, u"Işıl İpek"_qs, u"d'or"_qs, u"  ab  "_qs, u"%_"_qs}) {
        for (const bool insideWord : {false, true}) {
            for (const bool insideDescription : {false, true}) {
                QTest::addRow("%s %d%d", qPrintable(word), insideWord, insideDescription)
                    << word << insideWord << insideDescription;
            }
        }
    }
}

// The request holds the LIKE patterns of the five case forms, on the headword and, when asked, on
// the description, in the order of the forms, and orders by headword.
void TestWordSearch::requestHoldsTheCaseForms()
{
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    const QueryRequest request =
        WordSearch::request({{u"t_genel"_qs}, word, insideWord, insideDescription});

    // The expected patterns are rebuilt here from caseForms, so the check is the order of steps
    // (wildcards first, then trimming, then the accent) rather than a fixed text.
    const QStringList forms = TurkishText::caseForms(word);
    QCOMPARE(forms.size(), 5);
    const QString prefix = insideWord ? u"%"_qs : QString();
    QStringList headword;
    QStringList description;
    for (const QString& form : forms) {
        // Trimming runs after the wildcards are added, so a space next to a percent sign stays: "
        // ab  " with no prefix gives "  ab  %" and then "ab  %".
        headword.append(TurkishText::trimmed(prefix + form + u'%').replace(u'\'', u'`'));
        if (insideDescription)
            description.append(TurkishText::trimmed(u'%' + form + u'%').replace(u'\'', u'`'));
    }
    QCOMPARE(request.tables, QStringList{u"t_genel"_qs});
    QCOMPARE(request.headwordPatterns, headword);
    QCOMPARE(request.descriptionPatterns, description);
    // Results are ordered by headword, ascending, in every case.
    QVERIFY(request.order == QueryRequest::Order::HeadwordAscending);
}

void TestWordSearch::patternsAsStored_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("description");
    // " d'or" keeps its space in the description, after the leading percent sign, but loses it in
    // the headword pattern, where it starts the text.
    QTest::newRow("apostrophe, trimmed") << u" d'or"_qs << u"d`or%"_qs << u"% d`or%"_qs;
    QTest::newRow("lone apostrophe") << u"'"_qs << u"`%"_qs << u"%`%"_qs;
    // A percent sign the user types is kept, so the description pattern opens with two.
    QTest::newRow("percent kept") << u"%kitap"_qs << u"%kitap%"_qs << u"%%kitap%"_qs;
    QTest::newRow("keeps no-break space")
        << u"\u00a0kitap\u00a0"_qs << u"\u00a0kitap\u00a0%"_qs << u"%\u00a0kitap\u00a0%"_qs;
    // The trailing space is inside the pattern, before the wildcard, so trimming leaves it.
    QTest::newRow("space before the wildcard") << u"ev "_qs << u"ev %"_qs << u"%ev %"_qs;
}

// A pattern is trimmed at both ends (the no-break space is not trimmed) and holds grave accents
// for apostrophes, as the dictionaries store them.
void TestWordSearch::patternsAsStored()
{
    QFETCH(QString, word);
    QFETCH(QString, headword);
    QFETCH(QString, description);
    // A prefix search with the description, on one table; only the first pattern of each list, the
    // word as typed, is checked.
    const QueryRequest request = WordSearch::request({{u"t_genel"_qs}, word, false, true});
    QCOMPARE(request.headwordPatterns.first(), headword);
    QCOMPARE(request.descriptionPatterns.first(), description);
}

void TestWordSearch::history_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("enters");
    QTest::newRow("first word") << QStringList() << u"kitap"_qs << true;
    // Entries are compared without regard to letter case, so a word in another case does not enter
    // again.
    QTest::newRow("same in other case") << QStringList{u"kitap"_qs} << u"Kitap"_qs << false;
    // The Turkish capital İ counts as the capital of i.
    QTest::newRow("Turkish capital İ") << QStringList{u"kitap"_qs} << u"KİTAP"_qs << false;
    // The LIKE's folding: ASCII I is the capital of i, and ı is a letter of its own.
    QTest::newRow("ASCII capital I") << QStringList{u"kitap"_qs} << u"KITAP"_qs << false;
    QTest::newRow("ASCII capital I, earlier entry")
        << QStringList{u"KITAP"_qs, u"defter"_qs} << u"kİtap"_qs << false;
    // Only ı keeps its own case: "kıtap" is not "kitap", and "KITAP" is not "kıtap".
    QTest::newRow("dotless ı is another letter") << QStringList{u"kitap"_qs} << u"kıtap"_qs << true;
    QTest::newRow("capital I is not ı") << QStringList{u"kıtap"_qs} << u"KITAP"_qs << true;
    // The word is not trimmed for the comparison, so a leading space makes it a new entry.
    QTest::newRow("leading space") << QStringList{u"kitap"_qs} << u" kitap"_qs << true;
    // Blanks and tabs alone never enter, although a word with a space in front does.
    QTest::newRow("blank") << QStringList() << u" \t "_qs << false;
    QTest::newRow("empty") << QStringList() << QString() << false;
    // The whole text is compared, not a prefix: "kitap" enters beside "kitapçı".
    QTest::newRow("whole text compared") << QStringList{u"kitapçı"_qs} << u"kitap"_qs << true;
}

void TestWordSearch::history()
{
    QFETCH(QStringList, history);
    QFETCH(QString, word);
    QFETCH(bool, enters);
    QCOMPARE(WordSearch::entersHistory(history, word), enters);
}

void TestWordSearch::seconds_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    // Milliseconds are cut down to whole seconds, so 900 gives 0.
    QTest::newRow("under a second") << qint64(900) << u"0 sn"_qs;
    QTest::newRow("one second") << qint64(1000) << u"1 sn"_qs;
    // Seconds are never grouped into minutes or hours: 3723000 milliseconds give "3723 sn".
    QTest::newRow("over a minute shows every second") << qint64(65400) << u"65 sn"_qs;
    QTest::newRow("over an hour") << qint64(3723000) << u"3723 sn"_qs;
}

void TestWordSearch::seconds()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(WordSearch::secondsText(milliseconds), text);
}

// The test needs an event loop but no widgets.
QTEST_GUILESS_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
