#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/LikeCondition.h"
#include "data/SelectStatement.h"
#include "search/WordSearch.h"
#include "search/TurkishText.h"
#include "tests/support/FixtureDatabase.h"

#include <QtTest>

class TestWordSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void queryText_data();
    void queryText();
    void conditionReadsBackAsWritten_data();
    void conditionReadsBackAsWritten();
    void history_data();
    void history();
    void seconds_data();
    void seconds();

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
};

void TestWordSearch::initTestCase()
{
    for (const QString& table : Catalogue::tables())
        m_fixture.createTable(table);
    m_connection.setConnectionString(m_fixture.connectionString());
    m_connection.open();
}

void TestWordSearch::queryText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QString>("expected");

    const QString tr = u"Türkçe - İngilizce"_qs;
    QTest::newRow("Çiçek, both boxes")
        << tr << u"Çiçek"_qs << true << true
        << u"select * from t_kavrel_turkce_ingilizce\r\n"
           "  where f_kelime like '%Çiçek%' or f_kelime like '%ÇIçEK%' or f_kelime like '%Çiçek%'"
           " or f_kelime like '%ÇİÇEK%' or f_kelime like '%çiçek%' or f_aciklama like '%Çiçek%'"
           " or f_aciklama like '%ÇIçEK%' or f_aciklama like '%Çiçek%' or f_aciklama like "
           "'%ÇİÇEK%' or f_aciklama like '%çiçek%' order by f_kelime ASC\r\n"_qs;
    QTest::newRow("kitap, no box")
        << tr << u"kitap"_qs << false << false
        << u"select * from t_kavrel_turkce_ingilizce\r\n"
           "  where f_kelime like 'kitap%' or f_kelime like 'KITAP%' or f_kelime like 'kitap%' or "
           "f_kelime like 'KİTAP%' or f_kelime like 'kitap%' order by f_kelime ASC\r\n"_qs;
    QTest::newRow("empty word ignores the boxes")
        << u"Tarvenik"_qs << QString() << true << true
        << u"select * from t_tarih_tarvenik\r\n  order by f_kelime ASC\r\n"_qs;
    QTest::newRow("spaces only") << tr << u"   "_qs << false << true
                                 << u"select * from t_kavrel_turkce_ingilizce\r\n  order by "
                                    "f_kelime ASC\r\n"_qs;
    QTest::newRow("spaces around, inside word")
        << tr << u"  ab  "_qs << true << false
        << u"select * from t_kavrel_turkce_ingilizce\r\n  where f_kelime like '%  ab  %' or "
           "f_kelime like '%  AB  %' or f_kelime like '%  ab  %' or f_kelime like '%AB%' or "
           "f_kelime like '%ab%' order by f_kelime ASC\r\n"_qs;
    QTest::newRow("spaces around, prefix")
        << tr << u"  ab  "_qs << false << false
        << u"select * from t_kavrel_turkce_ingilizce\r\n  where f_kelime like 'ab  %' or "
           "f_kelime like 'AB  %' or f_kelime like 'ab  %' or f_kelime like 'AB%' or f_kelime "
           "like 'ab%' order by f_kelime ASC\r\n"_qs;
    QTest::newRow("apostrophe") << u"Sizin Ekledikleriniz"_qs << u"d'or"_qs << true << false
                                << u"select * from t_diger\r\n  where f_kelime like '%d`or%' or "
                                   "f_kelime like '%D`OR%' or f_kelime like '%d`or%' or f_kelime "
                                   "like '%D`OR%' or f_kelime like '%d`or%' order by f_kelime "
                                   "ASC\r\n"_qs;
    QTest::newRow("percent and underscore")
        << u"Elementler"_qs << u"a%_b"_qs << false << false
        << u"select * from t_bilim_element\r\n  where f_kelime like 'a%_b%' or f_kelime like "
           "'A%_B%' or f_kelime like 'a%_b%' or f_kelime like 'A%_B%' or f_kelime like 'a%_b%' "
           "order by f_kelime ASC\r\n"_qs;
    QTest::newRow("description with prefix search keeps both percent signs")
        << u"Elementler"_qs << u"ılık"_qs << false << true
        << u"select * from t_bilim_element\r\n  where f_kelime like 'ılık%' or f_kelime like "
           "'ıLıK%' or f_kelime like 'ılık%' or f_kelime like 'ILIK%' or f_kelime like 'ılık%' "
           "or f_aciklama like '%ılık%' or f_aciklama like '%ıLıK%' or f_aciklama like '%ılık%' "
           "or f_aciklama like '%ILIK%' or f_aciklama like '%ılık%' order by f_kelime ASC\r\n"_qs;
    QTest::newRow("a group searches the default table")
        << u"TARİH"_qs << u"x"_qs << false << false
        << u"select * from t_kavrel_turkce_ingilizce\r\n  where f_kelime like 'x%' or f_kelime "
           "like 'X%' or f_kelime like 'x%' or f_kelime like 'X%' or f_kelime like 'x%' order by "
           "f_kelime ASC\r\n"_qs;
}

void TestWordSearch::queryText()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(QString, expected);
    DbQuery query(&m_connection);
    WordSearch::run(query, Catalogue::baseStatement(caption), word, insideWord, insideDescription);
    QCOMPARE(query.sqlText(), expected);
    QVERIFY(query.isActive());
}

void TestWordSearch::conditionReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    for (const QString& word : {u"kitap"_qs, u"Işıl İpek"_qs, u"d'or"_qs, u"  ab  "_qs, u"%_"_qs}) {
        for (const bool insideWord : {false, true}) {
            for (const bool insideDescription : {false, true}) {
                QTest::addRow("%s %d%d", qPrintable(word), insideWord, insideDescription)
                    << word << insideWord << insideDescription;
            }
        }
    }
}

// The engine reads the condition that the search writes as the LIKE terms of the five case forms,
// on the headword and, when asked, on the description.
void TestWordSearch::conditionReadsBackAsWritten()
{
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    const SelectStatement statement =
        SelectStatement::parse(u"select * from t_genel "_qs +
                               WordSearch::conditionPart(word, insideWord, insideDescription));
    const auto terms = LikeCondition::parse(statement.condition);
    QVERIFY(terms);

    std::vector<LikeTerm> expected;
    const QStringList forms = WordSearch::caseForms(word);
    QCOMPARE(forms.size(), 5);
    const QString prefix = insideWord ? u"%"_qs : QString();
    for (const QString& form : forms)
        expected.push_back({u"f_kelime"_qs, TurkishText::trimmed(prefix + form + u'%').replace(u'\'', u'`')});
    if (insideDescription) {
        for (const QString& form : forms)
            expected.push_back({u"f_aciklama"_qs, TurkishText::trimmed(u'%' + form + u'%').replace(u'\'', u'`')});
    }
    QCOMPARE(*terms, expected);
    QCOMPARE(LikeCondition::parse(LikeCondition::write(expected)), expected);
}

void TestWordSearch::history_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("enters");
    QTest::newRow("first word") << QStringList() << u"kitap"_qs << true;
    QTest::newRow("same in other case") << QStringList{u"kitap"_qs} << u"Kitap"_qs << false;
    QTest::newRow("Turkish capital İ") << QStringList{u"kitap"_qs} << u"KİTAP"_qs << false;
    // The LIKE's folding: ASCII I is the capital of i, and ı is a letter of its own.
    QTest::newRow("ASCII capital I") << QStringList{u"kitap"_qs} << u"KITAP"_qs << false;
    QTest::newRow("ASCII capital I, earlier entry")
        << QStringList{u"KITAP"_qs, u"defter"_qs} << u"kİtap"_qs << false;
    QTest::newRow("dotless ı is another letter") << QStringList{u"kitap"_qs} << u"kıtap"_qs << true;
    QTest::newRow("capital I is not ı") << QStringList{u"kıtap"_qs} << u"KITAP"_qs << true;
    QTest::newRow("leading space") << QStringList{u"kitap"_qs} << u" kitap"_qs << true;
    QTest::newRow("blank") << QStringList() << u" \t "_qs << false;
    QTest::newRow("empty") << QStringList() << QString() << false;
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
    QTest::newRow("under a second") << qint64(900) << u"0 sn"_qs;
    QTest::newRow("one second") << qint64(1000) << u"1 sn"_qs;
    QTest::newRow("over a minute shows every second") << qint64(65400) << u"65 sn"_qs;
    QTest::newRow("over an hour") << qint64(3723000) << u"3723 sn"_qs;
}

void TestWordSearch::seconds()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(WordSearch::secondsText(milliseconds), text);
}

QTEST_GUILESS_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
