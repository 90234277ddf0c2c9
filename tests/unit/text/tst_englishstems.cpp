#include "data/DbConnection.h"
#include "data/FoldedHeadwords.h"
#include "tests/support/FixtureDatabase.h"
#include "text/EnglishStems.h"
#include "text/Suggestions.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"t_kavrel_ingilizce_turkce"_s;
// How many of the first proposals a reader looks at.
constexpr int Shown = 3;

// A dictionary of English headwords: the dictionary forms of the words looked up, the words that
// a wrong analysis or a typing error would give instead, and a headword of several rows.
class Dictionary {
public:
    Dictionary()
    {
        m_fixture.createTable(kTable);
        m_fixture.insertWords(
            kTable, {u"book"_s, u"run"_s,   u"go"_s,      u"child"_s, u"good"_s,   u"well"_s,
                     u"meet"_s, u"meet"_s,  u"Meet"_s,    u"state"_s, u"stapes"_s, u"tooth"_s,
                     u"tee"_s,  u"knife"_s, u"stop"_s,    u"hope"_s,  u"hop"_s,    u"study"_s,
                     u"big"_s,  u"be"_s,    u"lie"_s,     u"doe"_s,   u"do"_s,     u"criterion"_s,
                     u"leaf"_s, u"leave"_s, u"fireman"_s, u"happy"_s, u"box"_s,    u"woman"_s});
        m_connection.setPath(m_fixture.path());
        m_connection.setReadOnly(true);
        m_connection.open();
        m_headwords = std::make_unique<const FoldedHeadwords>(m_connection.headwordIndex(kTable));
    }

    const FoldedHeadwords& headwords() const { return *m_headwords; }

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
    std::unique_ptr<const FoldedHeadwords> m_headwords;
};

} // namespace

class TestEnglishStems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void baseAmongTheFirst_data();
    void baseAmongTheFirst();
    void stemBeforeTypo_data();
    void stemBeforeTypo();
    void headwordOnce_data();
    void headwordOnce();
    void withoutDictionary_data();
    void withoutDictionary();

private:
    std::unique_ptr<Dictionary> m_dictionary;
};

void TestEnglishStems::initTestCase()
{
    QVERIFY2(!EnglishStems::installed().of(u"books"_s).isEmpty(),
             "Hunspell's en_US dictionary (hunspell-en-us) is not installed");
    m_dictionary = std::make_unique<Dictionary>();
}

void TestEnglishStems::cleanupTestCase()
{
    m_dictionary.reset();
}

void TestEnglishStems::baseAmongTheFirst_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("base");
    // Regular endings, which Hunspell's affixes take off.
    QTest::newRow("plural") << u"books"_s << u"book"_s;
    QTest::newRow("third person") << u"meets"_s << u"meet"_s;
    QTest::newRow("-ies") << u"studies"_s << u"study"_s;
    QTest::newRow("-es") << u"boxes"_s << u"box"_s;
    QTest::newRow("-ier") << u"happier"_s << u"happy"_s;
    // Irregular forms.
    QTest::newRow("irregular past") << u"ran"_s << u"run"_s;
    QTest::newRow("suppletive past") << u"went"_s << u"go"_s;
    QTest::newRow("plural in -ren") << u"children"_s << u"child"_s;
    QTest::newRow("comparative of good") << u"better"_s << u"good"_s;
    QTest::newRow("plural by a vowel") << u"teeth"_s << u"tooth"_s;
    QTest::newRow("plural in -ves") << u"knives"_s << u"knife"_s;
    QTest::newRow("Greek plural") << u"criteria"_s << u"criterion"_s;
    QTest::newRow("form of be") << u"is"_s << u"be"_s;
    QTest::newRow("third person of do") << u"does"_s << u"do"_s;
    // Forms that Hunspell lists as words of their own, taken back by English spelling.
    QTest::newRow("doubled consonant, -ed") << u"stopped"_s << u"stop"_s;
    QTest::newRow("doubled consonant, -ing") << u"running"_s << u"run"_s;
    QTest::newRow("dropped e, -ing") << u"hoping"_s << u"hope"_s;
    QTest::newRow("doubled consonant, -er") << u"bigger"_s << u"big"_s;
    QTest::newRow("-ying of -ie") << u"lying"_s << u"lie"_s;
    QTest::newRow("compound of man") << u"firemen"_s << u"fireman"_s;
    // Letter case and a possessive.
    QTest::newRow("capitals") << u"Children"_s << u"child"_s;
    QTest::newRow("possessive") << u"children's"_s << u"child"_s;
    QTest::newRow("typographic apostrophe") << u"women\u2019s"_s << u"woman"_s;
}

void TestEnglishStems::baseAmongTheFirst()
{
    QFETCH(QString, word);
    QFETCH(QString, base);
    const QStringList proposed = Suggestions::of(m_dictionary->headwords(), word, Shown,
                                                 {.stems = &EnglishStems::installed()});
    QVERIFY2(proposed.contains(base), qPrintable(proposed.join(u", ")));
}

void TestEnglishStems::stemBeforeTypo_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("first");
    // stapes is one letter from states too, and before state in alphabetical order.
    QTest::newRow("states") << u"states"_s << u"state"_s;
    // Hunspell reads does as the plural of doe, and doe is one letter from does.
    QTest::newRow("does") << u"does"_s << u"do"_s;
    QTest::newRow("stopping") << u"stopping"_s << u"stop"_s;
}

void TestEnglishStems::stemBeforeTypo()
{
    QFETCH(QString, word);
    const QStringList proposed =
        Suggestions::of(m_dictionary->headwords(), word, 10, {.stems = &EnglishStems::installed()});
    QVERIFY(!proposed.isEmpty());
    QTEST(proposed.first(), "first");
}

void TestEnglishStems::headwordOnce_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("withStems");
    // Three rows have the headword meet: one by a typing error, one by the English stem.
    QTest::newRow("by a typing error") << u"meets"_s << false;
    QTest::newRow("by its stem") << u"meets"_s << true;
    QTest::newRow("the headword itself") << u"meet"_s << true;
}

void TestEnglishStems::headwordOnce()
{
    QFETCH(QString, word);
    QFETCH(bool, withStems);
    const QStringList proposed =
        Suggestions::of(m_dictionary->headwords(), word, 10,
                        {.stems = withStems ? &EnglishStems::installed() : nullptr});
    QCOMPARE(proposed.count(u"meet"_s), 1);
    QCOMPARE(proposed.count(u"Meet"_s), 1);
}

void TestEnglishStems::withoutDictionary_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("regular") << u"states"_s;
    QTest::newRow("irregular") << u"children"_s;
    QTest::newRow("headword") << u"book"_s;
    QTest::newRow("typo") << u"bokk"_s;
}

// Without Hunspell's dictionary a word has no English stems, and the proposals are those of the
// lookup without them.
void TestEnglishStems::withoutDictionary()
{
    QFETCH(QString, word);
    const EnglishStems missing(QDir::temp().filePath(u"kavrel-no-such-folder/en_US"_s));
    QCOMPARE(missing.of(word), QStringList());
    QCOMPARE(Suggestions::of(m_dictionary->headwords(), word, 10, {.stems = &missing}),
             Suggestions::of(m_dictionary->headwords(), word, 10));
}

QTEST_GUILESS_MAIN(TestEnglishStems)
#include "tst_englishstems.moc"
