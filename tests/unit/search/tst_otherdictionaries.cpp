/*
 * Tests OtherDictionaries::find. For a word search over one or more tables, it reports the other
 * dictionaries of the catalogue where the word is a headword or, when asked, appears inside
 * descriptions. Each hit comes as a Found entry with a caption, a table name, a headword count and
 * a description count, in catalogue order. The tests also check itemText's wording and the
 * asynchronous OtherDictionariesLookup. The lookup runs on the global thread pool, reports through
 * its found signal, and keeps only the last request. Every test builds a fresh fixture database of
 * four dictionaries plus a table without dictionary columns, and opens a DbConnection on it.
 */
#include "data/DbConnection.h"
#include "search/OtherDictionaries.h"
#include "search/OtherDictionariesLookup.h"
#include "tests/support/FixtureDatabase.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

using namespace Qt::StringLiterals;
using Found = OtherDictionaries::Found;

// This lets a list of Found entries serve as a data column and be read back from the found
// signal's QVariant.
Q_DECLARE_METATYPE(QList<OtherDictionaries::Found>)

namespace {

const QString kTurkishEnglish = u"t_kavrel_turkce_ingilizce"_s;
const QString kEnglishTurkish = u"t_kavrel_ingilizce_turkce"_s;
const QString kElements = u"t_bilim_element"_s;
const QString kProvinces = u"t_cografya_turkiye"_s;
// A table of the catalogue that the fixture's file lacks.
const QString kMissing = u"t_diger"_s;
// A table of the catalogue without the columns of a dictionary, whose headword is «book».
const QString kUnfit = u"t_terim_tip"_s;

const QString kTurkishEnglishCaption = u"Türkçe - İngilizce"_s;
const QString kEnglishTurkishCaption = u"İngilizce - Türkçe"_s;
const QString kElementsCaption = u"Elementler"_s;

// Four dictionaries of the catalogue, with plain descriptions, and a table that cannot serve a
// result; the rest of the catalogue missing.
class Dictionaries {
public:
    // Tables are filled before the connection opens, so it sees every one of them.
    Dictionaries()
    {
        add(kTurkishEnglish, {{u"kitap"_s, u"book"_s}, {u"defter"_s, u"notebook"_s}});
        // "veya" is in two descriptions here, one of them as "VEYA", and in one description of the
        // elements table, which gives the counts 2 and 1 below.
        add(kEnglishTurkish, {{u"book"_s, u"kitap, defter"_s},
                              {u"or"_s, u"veya"_s},
                              {u"either"_s, u"ya da, VEYA"_s},
                              {u"notebook"_s, u"defter"_s}});
        add(kElements,
            {{u"IŞIK"_s, u"light veya lamp"_s}, {u"İz"_s, u"trace"_s}, {u"kitap"_s, u"book"_s}});
        add(kProvinces, {{u"İzmir"_s, u"Ege'de bir il, kitap fuarı"_s}});
        // Built by hand with only an id and a headword column, unlike the tables that createTable
        // makes.
        fixture.exec(
            u"CREATE TABLE %1 (id INTEGER PRIMARY KEY, f_kelime VARCHAR(50))"_s.arg(kUnfit));
        fixture.exec(u"INSERT INTO %1 (f_kelime) VALUES ('book')"_s.arg(kUnfit));
        connection.setPath(fixture.path());
        connection.open();
    }

    FixtureDatabase fixture;
    DbConnection connection;

private:
    void add(const QString& table, const QList<std::pair<QString, QString>>& entries)
    {
        fixture.createTable(table);
        for (const auto& [headword, description] : entries)
            fixture.insert(table, {headword, description});
    }
};

// Waits for every lookup under way to end and for its answer to be handed over.
void finishLookups()
{
    // Waits for the pool's workers, then processes events, so that any answer posted back to this
    // thread is delivered before a spy is read.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

namespace QTest {
// QTest calls this to print lists when a QCOMPARE fails; the returned string is allocated with
// qstrdup, since QTest frees it with delete[].
template <>
char* toString(const QList<Found>& found)
{
    QStringList items;
    for (const Found& dictionary : found)
        items.append(u"%1 %2/%3"_s.arg(dictionary.table)
                         .arg(dictionary.headwords)
                         .arg(dictionary.descriptions));
    return qstrdup(qPrintable(items.join(u"; "_s)));
}
} // namespace QTest

class TestOtherDictionaries : public QObject {
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void groupLeavesOutEveryDictionarySearched();
    void abandonedReadsNoMoreTables();
    void itemText_data();
    void itemText();
    void lookupAnswersTheLastRequest();
    void cancelDropsTheAnswer();
    void unreadableFileAnswersNothing();
};

void TestOtherDictionaries::find_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QList<Found>>("found");

    // "book" is one headword of the English–Turkish table.
    const Found bookHere{kEnglishTurkishCaption, kEnglishTurkish, 1, 0};
    // Also a headword of the unfit table, which is passed over.
    QTest::newRow("a headword elsewhere")
        << kTurkishEnglish << u"book"_s << false << QList<Found>{bookHere};
    QTest::newRow("trimmed, in another letter case")
        << kTurkishEnglish << u" BOOK "_s << false << QList<Found>{bookHere};
    // "veya" is only in descriptions, so without looking inside them nothing is found.
    QTest::newRow("in descriptions, not looked for")
        << kTurkishEnglish << u"veya"_s << false << QList<Found>();
    QTest::newRow("in descriptions, looked for")
        << kTurkishEnglish << u"veya"_s << true
        << QList<Found>{{kEnglishTurkishCaption, kEnglishTurkish, 0, 2},
                        {kElementsCaption, kElements, 0, 1}};
    // The provinces table, whose own description holds "kitap", is left out; the others come in
    // catalogue order, not by count.
    QTest::newRow("headword and descriptions, in catalogue order")
        << kProvinces << u"kitap"_s << true
        << QList<Found>{{kTurkishEnglishCaption, kTurkishEnglish, 1, 0},
                        {kEnglishTurkishCaption, kEnglishTurkish, 0, 1},
                        {kElementsCaption, kElements, 1, 0}};
    // Turkish letter case: ışık is the lower case of IŞIK, iz that of İz; ASCII I is ı.
    QTest::newRow("ışık is IŞIK") << kTurkishEnglish << u"ışık"_s << false
                                  << QList<Found>{{kElementsCaption, kElements, 1, 0}};
    QTest::newRow("iz is İz") << kTurkishEnglish << u"iz"_s << false
                              << QList<Found>{{kElementsCaption, kElements, 1, 0}};
    // The searched word IZ does not match the headword İz.
    QTest::newRow("IZ is not İz") << kTurkishEnglish << u"IZ"_s << false << QList<Found>();
    // S and Ş are different letters, so no match is made.
    QTest::newRow("ISIK is not IŞIK") << kTurkishEnglish << u"ISIK"_s << false << QList<Found>();
    QTest::newRow("the searched dictionary is left out")
        << kEnglishTurkish << u"veya"_s << true
        << QList<Found>{{kElementsCaption, kElements, 0, 1}};
    // When the searched dictionary has the word as a headword, nothing at all is offered, even
    // though other dictionaries hold it.
    QTest::newRow("a headword here offers nothing")
        << kTurkishEnglish << u"kitap"_s << true << QList<Found>();
    // ışık is IŞIK in Turkish letter case, so it counts as a headword of the searched table.
    QTest::newRow("a headword here in another letter case")
        << kElements << u"ışık"_s << true << QList<Found>();
    // A searched table that the file lacks still lets the others be read.
    QTest::newRow("searched table missing")
        << kMissing << u"book"_s << false << QList<Found>{bookHere};
    QTest::newRow("nowhere") << kTurkishEnglish << u"qqqq"_s << true << QList<Found>();
    // The word is trimmed to nothing, and nothing is offered.
    QTest::newRow("blank") << kTurkishEnglish << u"  "_s << true << QList<Found>();
}

void TestOtherDictionaries::find()
{
    QFETCH(QString, table);
    QFETCH(QString, word);
    QFETCH(bool, insideDescription);
    QFETCH(QList<Found>, found);
    Dictionaries dictionaries;
    // The third field turns on matching inside words, and the fourth turns on looking inside
    // descriptions.
    const WordSearch::Search search{{table}, word, true, insideDescription};
    QCOMPARE(OtherDictionaries::find(dictionaries.connection, search), found);
    // The same again, from what the connection derived the first time.
    QCOMPARE(OtherDictionaries::find(dictionaries.connection, search), found);
}

// A search over a group reads several dictionaries: none of them is another, and a headword of
// any of them offers nothing.
void TestOtherDictionaries::groupLeavesOutEveryDictionarySearched()
{
    Dictionaries dictionaries;
    const QStringList group{kTurkishEnglish, kEnglishTurkish};
    // "veya" in the other group member's descriptions is left out, and "book", a headword of one
    // member, offers nothing.
    QCOMPARE(OtherDictionaries::find(dictionaries.connection, {group, u"veya"_s, true, true}),
             (QList<Found>{{kElementsCaption, kElements, 0, 1}}));
    QCOMPARE(OtherDictionaries::find(dictionaries.connection, {group, u"book"_s, true, true}),
             QList<Found>());
}

void TestOtherDictionaries::abandonedReadsNoMoreTables()
{
    Dictionaries dictionaries;
    int asked = 0;
    // Returns false on the first call and true on every later one; find then reads no further
    // tables, so only the first table in catalogue order is reported.
    const auto afterTheFirst = [&asked] {
        return ++asked > 1;
    };
    const QList<Found> found = OtherDictionaries::find(
        dictionaries.connection, {{kProvinces}, u"kitap"_s, true, true}, afterTheFirst);
    QCOMPARE(found, (QList<Found>{{kTurkishEnglishCaption, kTurkishEnglish, 1, 0}}));
}

void TestOtherDictionaries::itemText_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<QString>("text");
    // A zero count is left out; headwords are counted as "kelime" and descriptions as
    // "açıklamada", after the caption with its suffix.
    QTest::newRow("headwords") << Found{kElementsCaption, kElements, 1, 0}
                               << u"Elementler'de 1 kelime"_s;
    QTest::newRow("descriptions") << Found{kEnglishTurkishCaption, kEnglishTurkish, 0, 57}
                                  << u"İngilizce - Türkçe'de 57 açıklamada"_s;
    QTest::newRow("both") << Found{kEnglishTurkishCaption, kEnglishTurkish, 1, 57}
                          << u"İngilizce - Türkçe'de 1 kelime, 57 açıklamada"_s;
    QTest::newRow("a compound name") << Found{u"Kuran Fihristi"_s, u"t_din_kuran"_s, 2, 3}
                                     << u"Kuran Fihristi'nde 2 kelime, 3 açıklamada"_s;
}

void TestOtherDictionaries::itemText()
{
    QFETCH(Found, found);
    QFETCH(QString, text);
    QCOMPARE(OtherDictionaries::itemText(found), text);
}

void TestOtherDictionaries::lookupAnswersTheLastRequest()
{
    Dictionaries dictionaries;
    OtherDictionariesLookup lookup;
    QSignalSpy found(&lookup, &OtherDictionariesLookup::found);
    // The second request comes before the first can answer and replaces it, so exactly one answer,
    // the second's, is emitted.
    lookup.request(dictionaries.connection, {{kTurkishEnglish}, u"book"_s, true, false});
    lookup.request(dictionaries.connection, {{kTurkishEnglish}, u"veya"_s, true, true});
    QVERIFY(lookup.isBusy());
    // QTRY_VERIFY spins the event loop until the lookup is done.
    QTRY_VERIFY(!lookup.isBusy());
    finishLookups();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0][0].value<QList<Found>>(),
             (QList<Found>{{kEnglishTurkishCaption, kEnglishTurkish, 0, 2},
                           {kElementsCaption, kElements, 0, 1}}));
}

void TestOtherDictionaries::cancelDropsTheAnswer()
{
    Dictionaries dictionaries;
    OtherDictionariesLookup lookup;
    QSignalSpy found(&lookup, &OtherDictionariesLookup::found);
    lookup.request(dictionaries.connection, {{kTurkishEnglish}, u"book"_s, true, false});
    // Once cancelled, the lookup is no longer busy, and its answer is not emitted even after the
    // worker ends.
    lookup.cancel();
    QVERIFY(!lookup.isBusy());
    finishLookups();
    QCOMPARE(found.size(), 0);
}

// The row is a hint: a file that is not a database shows nothing, and raises nothing.
void TestOtherDictionaries::unreadableFileAnswersNothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Kavrel.mdb"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' under a database file name; the connection is given the path but never
    // opened here.
    file.write(QByteArray(4096, 'x'));
    file.close();
    OtherDictionariesLookup lookup;
    QSignalSpy found(&lookup, &OtherDictionariesLookup::found);
    DbConnection connection;
    connection.setPath(path);
    lookup.request(connection, {{kTurkishEnglish}, u"book"_s, true, false});
    QTRY_VERIFY(!lookup.isBusy());
    // The answer still comes, once, as an empty list.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0][0].value<QList<Found>>(), QList<Found>());
}

// A core application gives the event loop that queued answers and QTRY_VERIFY need, without a GUI.
QTEST_GUILESS_MAIN(TestOtherDictionaries)
#include "tst_otherdictionaries.moc"
