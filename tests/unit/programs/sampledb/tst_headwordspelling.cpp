/*
 * Tests headword checking against the fixture Hunspell dictionaries, which each test writes into
 * its own temporary folder and passes to SampleDb::HeadwordSpelling. headwordSpelling checks a
 * single headword per row, comparing the returned text and its Spelling class. mendingsFewestFirst
 * checks SampleDb::mendings on its own, with no dictionaries. respell runs over a list of reversal
 * entries and checks the merged list and each SpellingCount field. It then checks that a fresh
 * copy of the same input gives the same flattened result.
 */
#include "programs/sampledb/HeadwordSpelling.h"
#include "programs/sampledb/TurkishEntries.h"
#include "tests/unit/programs/sampledb/HunspellFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The check of the sample's Turkish headwords against Hunspell, on small fixture dictionaries.
namespace {

// A Turkish entry of the reversal: a headword and its English words without a label.
SampleDb::TurkishEntry reversed(const QString& headword, const QStringList& english)
{
    // The entry has the headword, three empty fields (pronunciation and own lines among them) and
    // a single group with an empty first member holding the English words.
    return {headword, {}, {}, {}, {{{}, english}}};
}

// Each entry as "headword: own lines | English words".
QStringList flattened(const QList<SampleDb::TurkishEntry>& entries)
{
    QStringList out;
    for (const SampleDb::TurkishEntry& entry : entries) {
        QStringList english;
        for (const SampleDb::EnglishGroup& group : entry.groups)
            english += group.english;
        // An entry without own lines has two spaces after its colon, as in "önceki:  | previous";
        // the merged satır entry gives "satır: line | row, line".
        out.append(entry.headword + u": "_s + entry.own.join(u", "_s) + u" | "_s +
                   english.join(u", "_s));
    }
    return out;
}

} // namespace

class TestHeadwordSpelling : public QObject {
    Q_OBJECT
private slots:
    void headwordSpelling_data();
    void headwordSpelling();
    void mendingsFewestFirst();
    void respell();
};

void TestHeadwordSpelling::headwordSpelling_data()
{
    using SampleDb::Spelling;
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spelling>("spelling");

    QTest::newRow("known") << u"kitap"_s << u"kitap"_s << Spelling::Sound;
    // Hunspell knows this form only through the suffix rule on "bol/1".
    QTest::newRow("known inflected") << u"bolüm"_s << u"bolüm"_s << Spelling::Sound;
    QTest::newRow("dotless i") << u"satir"_s << u"satır"_s << Spelling::Repaired;
    QTest::newRow("c for ç") << u"cıkarmak"_s << u"çıkarmak"_s << Spelling::Repaired;
    QTest::newRow("o for ö") << u"onceki"_s << u"önceki"_s << Spelling::Repaired;
    QTest::newRow("one word of two") << u"aşagı kapı"_s << u"aşağı kapı"_s << Spelling::Repaired;
    QTest::newRow("three marks") << u"koprusu"_s << u"köprüsü"_s << Spelling::Repaired;
    QTest::newRow("capital I for l") << u"çaIışmak"_s << u"çalışmak"_s << Spelling::Repaired;
    QTest::newRow("l for ı") << u"kaldlrmak"_s << u"kaldırmak"_s << Spelling::Repaired;
    QTest::newRow("rn for m") << u"çizrnek"_s << u"çizmek"_s << Spelling::Repaired;
    QTest::newRow("name's dotless capital") << u"Italyan"_s << u"İtalyan"_s << Spelling::Repaired;
    // "kus" is one mark away from both "kuş" and "küs" in the fixture. With no single repair, it
    // stays as written and is classed Unknown.
    QTest::newRow("two words one mark away") << u"kus"_s << u"kus"_s << Spelling::Unknown;
    QTest::newRow("name") << u"Zulu"_s << u"Zulu"_s << Spelling::Name;
    // The fixture has only the capitalised "Katolik".
    QTest::newRow("name written small") << u"katolik"_s << u"katolik"_s << Spelling::Name;
    QTest::newRow("abbreviation") << u"örn."_s << u"örn."_s << Spelling::Name;
    QTest::newRow("English word") << u"sombrero"_s << u"sombrero"_s << Spelling::Foreign;
    QTest::newRow("letter Turkish lacks") << u"show"_s << u"show"_s << Spelling::Foreign;
    QTest::newRow("circumflex") << u"hikâye"_s << u"hikâye"_s << Spelling::OldSpelling;
    // "hamam" and "böceği" are each in the fixture, but the joined form is not.
    QTest::newRow("two words as one") << u"hamamböceği"_s << u"hamamböceği"_s << Spelling::Compound;
    QTest::newRow("unknown") << u"muzmin"_s << u"muzmin"_s << Spelling::Unknown;
    QTest::newRow("l between consonants") << u"basılmlş"_s << u"basılmlş"_s << Spelling::Garbled;
    QTest::newRow("capital inside") << u"yaIvaç"_s << u"yaIvaç"_s << Spelling::Garbled;
    QTest::newRow("two letters") << u"ın"_s << u"ın"_s << Spelling::Garbled;
    // The headword's class is its worst word's (Unknown from "muzmin"). Even so, the text keeps
    // the repair of "satir".
    QTest::newRow("worst word counts, mended word kept")
        << u"satir muzmin"_s << u"satır muzmin"_s << Spelling::Unknown;
}

void TestHeadwordSpelling::headwordSpelling()
{
    QFETCH(QString, headword);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFixtureHunspell(dir.path()));
    SampleDb::HeadwordSpelling spelling(dir.path());
    const SampleDb::SpeltHeadword spelt = spelling.check(headword);
    QTEST(spelt.text, "text");
    QTEST(spelt.spelling, "spelling");
}

void TestHeadwordSpelling::mendingsFewestFirst()
{
    // The lists are grouped by how many letters were changed, fewest first. The single changes
    // "ağac" and "agaç" come first, then the double change "ağaç".
    const QList<QStringList> mendings = SampleDb::mendings(u"agac"_s, 3);
    QCOMPARE(mendings.size(), 2);
    QCOMPARE(mendings.at(0), (QStringList{u"ağac"_s, u"agaç"_s}));
    QCOMPARE(mendings.at(1), (QStringList{u"ağaç"_s}));
    QCOMPARE(SampleDb::mendings(u"Ozel"_s, 3), QList<QStringList>());
}

void TestHeadwordSpelling::respell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFixtureHunspell(dir.path()));
    const QList<SampleDb::TurkishEntry> entries = {
        {u"satır"_s, {}, u"/satɯɾ/"_s, {u"line"_s}, {}},
        reversed(u"satir"_s, {u"row"_s, u"line"_s}),
        reversed(u"onceki"_s, {u"previous"_s}),
        reversed(u"Zulu"_s, {u"Zulu"_s}),
        reversed(u"sombrero"_s, {u"sombrero"_s}),
        reversed(u"basılmlş"_s, {u"printed"_s}),
        reversed(u"muzmin"_s, {u"chronic"_s}),
        reversed(u"kitab"_s, {u"tome"_s}),
        reversed(u"kitap"_s, {u"book"_s}),
        reversed(u"eksen üzerinde dönmek"_s, {u"rotate"_s}),
        reversed(u"dönmek"_s, {u"turn"_s}),
        reversed(u"dömek"_s, {u"rotate"_s}),
        reversed(u"bolüm"_s, {u"chapter"_s}),
        reversed(u"bölüm"_s, {u"section"_s, u"chapter"_s}),
    };
    QList<SampleDb::TurkishEntry> spelt = entries;
    SampleDb::HeadwordSpelling spelling(dir.path());
    // Fourteen entries go in and ten come out, because three are merged and one is dropped. Five
    // are already sound. The other nine split as follows: satir, dömek and bolüm merge; onceki is
    // repaired with no entry to join; Zulu is a name; sombrero is foreign; muzmin and kitab are
    // unknown; basılmlş is garbled and dropped. Merged English words are added after the entry's
    // own words, and "chapter" shows up once in bölüm.
    const SampleDb::SpellingCount count = SampleDb::respell(spelt, spelling);

    // A misspelt headword goes into its right spelling's entry, also when it comes after it;
    // a slip one letter away goes into the entry akin to it, not into any near one ("kitab").
    QCOMPARE(
        flattened(spelt),
        (QStringList{u"satır: line | row, line"_s, u"önceki:  | previous"_s, u"Zulu:  | Zulu"_s,
                     u"sombrero:  | sombrero"_s, u"muzmin:  | chronic"_s, u"kitab:  | tome"_s,
                     u"kitap:  | book"_s, u"eksen üzerinde dönmek:  | rotate"_s,
                     u"dönmek:  | turn, rotate"_s, u"bölüm:  | section, chapter"_s}));
    // The existing entry's pronunciation survives the merge of "satir" into it.
    QCOMPARE(spelt.front().pronunciation, u"/satɯɾ/"_s);
    QCOMPARE(count.repaired, 1);
    QCOMPARE(count.merged, 3);
    QCOMPARE(count.names, 1);
    QCOMPARE(count.foreign, 1);
    QCOMPARE(count.unknown, 2);
    QCOMPARE(count.dropped, 1);

    // The same entries give the same result again.
    QList<SampleDb::TurkishEntry> again = entries;
    // The count is ignored here; only the entries are compared.
    SampleDb::respell(again, spelling);
    QCOMPARE(flattened(again), flattened(spelt));
}

QTEST_GUILESS_MAIN(TestHeadwordSpelling)
#include "tst_headwordspelling.moc"
