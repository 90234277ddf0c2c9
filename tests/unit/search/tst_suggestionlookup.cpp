#include "data/DbConnection.h"
#include "data/DescriptionWordCounts.h"
#include "search/SuggestionLookup.h"
#include "tests/support/FixtureDatabase.h"
#include "text/EnglishStems.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"t_kavrel_turkce_ingilizce"_s;

// The headword index of a dictionary of these words.
class Dictionary {
public:
    explicit Dictionary(const QStringList& headwords)
    {
        m_fixture.createTable(kTable);
        m_fixture.insertWords(kTable, headwords);
        m_connection.setPath(m_fixture.path());
        m_connection.open();
    }
    std::shared_ptr<const HeadwordIndex> index() { return m_connection.headwordIndex(kTable); }

private:
    FixtureDatabase m_fixture;
    DbConnection m_connection;
};

// Waits for every lookup under way to end and for its answer to be handed over.
void finishLookups()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

// The window's lookup of suggestions on a worker thread: only the answer for the word last asked
// about arrives, and never one made from another dictionary's headwords.
class TestSuggestionLookup : public QObject {
    Q_OBJECT
private slots:
    void answersTheWord();
    void answersWithTheStems();
    void onlyTheLastRequestIsAnswered();
    void cancelDropsTheAnswer();
    void anotherIndexIsFoldedAnew();
    void rankedByTheCountedText();
};

void TestSuggestionLookup::answersTheWord()
{
    Dictionary dictionary({u"ışık"_s, u"bisiklet"_s, u"kitap"_s});
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(dictionary.index(), u"isik"_s);
    QVERIFY(lookup.isBusy());
    QVERIFY(found.wait());
    QVERIFY(!lookup.isBusy());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).at(0).toStringList(), QStringList{u"ışık"_s});
    // A headword itself: an empty answer, which clears what is shown.
    lookup.request(dictionary.index(), u"kitap"_s);
    QVERIFY(found.wait());
    QCOMPARE(found.at(1).at(0).toStringList(), QStringList());
}

void TestSuggestionLookup::answersWithTheStems()
{
    Dictionary dictionary({u"child"_s, u"go"_s});
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(dictionary.index(), u"went"_s, &EnglishStems::installed());
    QVERIFY(found.wait());
    QCOMPARE(found.at(0).at(0).toStringList(), QStringList{u"go"_s});
}

void TestSuggestionLookup::onlyTheLastRequestIsAnswered()
{
    Dictionary dictionary({u"ışık"_s, u"ağaç"_s, u"kitap"_s});
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(dictionary.index(), u"isik"_s);
    lookup.request(dictionary.index(), u"agac"_s);
    finishLookups();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).at(0).toStringList(), QStringList{u"ağaç"_s});
    QVERIFY(!lookup.isBusy());
}

void TestSuggestionLookup::cancelDropsTheAnswer()
{
    Dictionary dictionary({u"ışık"_s});
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(dictionary.index(), u"isik"_s);
    lookup.cancel();
    QVERIFY(!lookup.isBusy());
    finishLookups();
    QCOMPARE(found.size(), 0);
}

void TestSuggestionLookup::anotherIndexIsFoldedAnew()
{
    Dictionary first({u"ışık"_s});
    Dictionary second({u"ışıl"_s});
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(first.index(), u"isik"_s);
    QVERIFY(found.wait());
    // The headwords folded for the first dictionary are not those of the second.
    lookup.request(second.index(), u"isik"_s);
    QVERIFY(found.wait());
    QCOMPARE(found.at(1).at(0).toStringList(), QStringList{u"ışıl"_s});
    lookup.request(second.index(), u"isil"_s);
    QVERIFY(found.wait());
    QCOMPARE(found.at(2).at(0).toStringList(), QStringList{u"ışıl"_s});
}

void TestSuggestionLookup::rankedByTheCountedText()
{
    // «bolüm» is a slip of the source; the translations of the counted table spell «bölüm».
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    fixture.insertWords(kTable, {u"bolüm"_s, u"bölüm"_s});
    const QString counted = DescriptionWordCounts::countedTable();
    fixture.createTable(counted);
    fixture.insert(counted, {u"chapter"_s, u"bölüm"_s});
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.open();
    SuggestionLookup lookup;
    QSignalSpy found(&lookup, &SuggestionLookup::found);
    lookup.request(connection.headwordIndex(kTable), u"bolum"_s);
    QVERIFY(found.wait());
    QCOMPARE(found.at(0).at(0).toStringList(), (QStringList{u"bolüm"_s, u"bölüm"_s}));
    lookup.request(connection.headwordIndex(kTable), u"bolum"_s, nullptr, {fixture.path(), {}});
    QVERIFY(found.wait());
    QCOMPARE(found.at(1).at(0).toStringList(), (QStringList{u"bölüm"_s, u"bolüm"_s}));
    // The counts are kept for the next word: not read again from the table, now without text.
    fixture.exec(u"DELETE FROM %1"_s.arg(counted));
    lookup.request(connection.headwordIndex(kTable), u"bolumu"_s, nullptr, {fixture.path(), {}});
    QVERIFY(found.wait());
    QCOMPARE(found.at(2).at(0).toStringList().value(0), u"bölüm"_s);
}

QTEST_GUILESS_MAIN(TestSuggestionLookup)
#include "tst_suggestionlookup.moc"
