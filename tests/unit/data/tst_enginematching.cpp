#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "view/list/ResultModel.h"

#include <QtTest>

#include <atomic>

// The engine's matching rule: which rows a LIKE selects, which rows the word search's five case
// forms select through it and where the alphabet's locate moves in such a result. The LIKE folds
// I and i as one letter, İ as i, and keeps ı as a letter of its own; the locate pairs I with ı.
namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

struct Dictionary {
    explicit Dictionary(const QStringList& headwords,
                        const QList<FixtureDatabase::Entry>& entries = {})
    {
        fixture.createTable(kTable);
        fixture.insertWords(kTable, headwords);
        for (const FixtureDatabase::Entry& entry : entries)
            fixture.insert(kTable, entry);
        connection.setPath(fixture.path());
        connection.open();
    }
    // The headwords of the open result from the current row on.
    QStringList fromCurrentRow()
    {
        QStringList words;
        for (int i = query.currentIndex(); i >= 0 && i < query.recordCount(); ++i) {
            words.append(query.fieldText(u"f_kelime"_qs));
            query.moveBy(1);
        }
        return words;
    }

    FixtureDatabase fixture;
    DbConnection connection;
    DbQuery query{&connection};
};

// Headwords for single LIKEs, in the order in which they are inserted.
QStringList likeWords()
{
    return {u"kitap"_qs, u"KİTAP"_qs, u"KITAP"_qs, u"ılık"_qs, u"ILIK"_qs, u"çiçek"_qs,
            u"Çiçek"_qs, u"ÇİÇEK"_qs, u"cicek"_qs, u"100%"_qs, u"a_b"_qs,  u"axb"_qs};
}

// Spellings of kil (clay) and kıl (hair), and words around them.
QStringList ruleWords()
{
    return {u"kil"_qs,   u"Kil"_qs,     u"KİL"_qs,     u"KIL"_qs,   u"kıl"_qs,
            u"akıl"_qs,  u"AKIL"_qs,    u"kılıç"_qs,   u"çekil"_qs, u"ılık"_qs,
            u"İzmir"_qs, u"Isparta"_qs, u"İstanbul"_qs};
}

// Two rows that match only by their descriptions.
QList<FixtureDatabase::Entry> describedWords()
{
    return {{u"toprak"_qs, u"KIL ve kum"_qs}, {u"tüy"_qs, u"ince kıl"_qs}};
}

void search(DbQuery& query, const QString& word, bool insideWord, bool insideDescription)
{
    WordSearch::run(query, {{kTable}, word, insideWord, insideDescription});
}

// Stores bytes as a headword and a description, as a file written by another program can hold
// them.
void insertStored(FixtureDatabase& fixture, const QByteArray& headword,
                  const QByteArray& description)
{
    fixture.exec(u"INSERT INTO %1 (f_kelime, f_aciklama) VALUES (CAST(X'%2' AS TEXT), "
                 u"CAST(X'%3' AS TEXT))"_qs.arg(kTable, QString::fromLatin1(headword.toHex()),
                                                QString::fromLatin1(description.toHex())));
}

} // namespace

class TestEngineMatching : public QObject {
    Q_OBJECT
private slots:
    void likePattern_data();
    void likePattern();
    void typedWord_data();
    void typedWord();
    void apostrophes_data();
    void apostrophes();
    void wordWithNul_data();
    void wordWithNul();
    void invalidUtf8_data();
    void invalidUtf8();
    void overlongSlashIsNoSlash_data();
    void overlongSlashIsNoSlash();
    void alphabetLocate_data();
    void alphabetLocate();
    void descriptionsKeptUntilTheFileChanges();
};

void TestEngineMatching::likePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("matches");

    QTest::newRow("all") << u"%"_qs << likeWords();
    const QStringList kitap{u"kitap"_qs, u"KİTAP"_qs, u"KITAP"_qs};
    QTest::newRow("kitap") << u"kitap"_qs << kitap;
    QTest::newRow("KİTAP") << u"KİTAP"_qs << kitap;
    QTest::newRow("KITAP is kitap") << u"KITAP"_qs << kitap;
    QTest::newRow("ılık only") << u"ılık"_qs << QStringList{u"ılık"_qs};
    QTest::newRow("ILIK is not ılık") << u"ILIK"_qs << QStringList{u"ILIK"_qs};
    const QStringList cicek{u"çiçek"_qs, u"Çiçek"_qs, u"ÇİÇEK"_qs};
    QTest::newRow("çiçek") << u"çiçek"_qs << cicek;
    QTest::newRow("ÇİÇEK") << u"ÇİÇEK"_qs << cicek;
    QTest::newRow("percent inside") << u"%İÇ%"_qs << cicek;
    QTest::newRow("prefix") << u"k%"_qs << kitap;
    QTest::newRow("underscore is one letter") << u"_ilik"_qs << QStringList();
    QTest::newRow("underscore before lık") << u"_lık"_qs << QStringList{u"ılık"_qs};
    QTest::newRow("underscore before lik") << u"_lik"_qs << QStringList{u"ILIK"_qs};
    QTest::newRow("underscore matches _") << u"a_b"_qs << QStringList{u"a_b"_qs, u"axb"_qs};
    QTest::newRow("percent in text") << u"100%"_qs << QStringList{u"100%"_qs};
}

// One LIKE as the engine gets it, without an order: the rows come in the order of the table.
void TestEngineMatching::likePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, matches);

    Dictionary dictionary(likeWords());
    dictionary.query.open({{kTable}, {pattern}, {}, QueryRequest::Order::None});
    QCOMPARE(dictionary.fromCurrentRow(), matches);
}

void TestEngineMatching::typedWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current");

    const QStringList clay{u"KIL"_qs, u"kil"_qs, u"Kil"_qs, u"KİL"_qs};
    const QStringList hairThenClay =
        QStringList{u"kıl"_qs, u"KIL"_qs, u"kılıç"_qs, u"kil"_qs, u"Kil"_qs, u"KİL"_qs};
    QTest::newRow("kil: no kıl") << u"kil"_qs << false << false << clay << u"kil"_qs;
    QTest::newRow("KİL as kil") << u"KİL"_qs << false << false << clay << u"kil"_qs;
    const QStringList clayInside = QStringList{u"AKIL"_qs, u"çekil"_qs} + clay;
    QTest::newRow("kil inside: no akıl, no kılıç")
        << u"kil"_qs << true << false << clayInside << u"kil"_qs;
    QTest::newRow("kıl: kıl first, then kil through KIL")
        << u"kıl"_qs << false << false << hairThenClay << u"kıl"_qs;
    QTest::newRow("KIL: kil, and kıl through its Turkish lower case")
        << u"KIL"_qs << false << false << hairThenClay << u"kıl"_qs;
    const QStringList hairInside = QStringList{u"akıl"_qs, u"AKIL"_qs, u"çekil"_qs} + hairThenClay;
    QTest::newRow("kıl inside") << u"kıl"_qs << true << false << hairInside << u"kıl"_qs;
    // Every headword's own description holds it, so these find the rows inside the word too.
    QTest::newRow("kil in descriptions: KIL ve kum")
        << u"kil"_qs << false << true << clayInside + QStringList{u"toprak"_qs} << u"kil"_qs;
    QTest::newRow("kıl in descriptions: KIL ve kum, ince kıl")
        << u"kıl"_qs << false << true << hairInside + QStringList{u"toprak"_qs, u"tüy"_qs}
        << u"kıl"_qs;
    const QStringList iWords{u"Isparta"_qs, u"İstanbul"_qs, u"İzmir"_qs};
    QTest::newRow("i: no ılık") << u"i"_qs << false << false << iWords << u"Isparta"_qs;
    QTest::newRow("İ as i") << u"İ"_qs << false << false << iWords << u"Isparta"_qs;
    QTest::newRow("ı: ılık, then i through I")
        << u"ı"_qs << false << false << QStringList{u"ılık"_qs} + iWords << u"ılık"_qs;
    QTest::newRow("ılık") << u"ılık"_qs << false << false << QStringList{u"ılık"_qs} << u"ılık"_qs;
    QTest::newRow("Izmir finds İzmir")
        << u"Izmir"_qs << false << false << QStringList{u"İzmir"_qs} << u"İzmir"_qs;
}

// The search of a typed word with the check boxes "Kelime içinde" and "Açıklama içinde": the rows
// in the order of the result; the current row is the first whose headword is the word in some
// letter case by the Turkish rules (KIL is kıl, not kil), else the first row.
void TestEngineMatching::typedWord()
{
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);

    Dictionary dictionary(ruleWords(), describedWords());
    search(dictionary.query, word, insideWord, insideDescription);
    QCOMPARE(dictionary.query.recordCount(), rows.size());
    QCOMPARE(dictionary.query.fieldText(u"f_kelime"_qs), current);
    QCOMPARE(dictionary.query.currentIndex(), int(rows.indexOf(current)));
    dictionary.query.moveTo(0);
    QCOMPARE(dictionary.fromCurrentRow(), rows);
}

void TestEngineMatching::apostrophes_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QStringList>("rows");

    const QStringList belonging{u"Bizans'a ait"_qs, u"Bizans`a ait"_qs, u"Bizans’a ait"_qs};
    const QList<std::pair<const char*, QChar>> marks{{"apostrophe", u'\''},
                                                     {"grave accent", u'`'},
                                                     {"left quotation mark", u'\u2018'},
                                                     {"right quotation mark", u'\u2019'},
                                                     {"modifier letter", u'\u02BC'}};
    for (const auto& [name, mark] : marks) {
        QTest::addRow("headwords, %s", name)
            << u"bizans"_qs + mark + u"a ait"_qs << false << belonging;
        QTest::addRow("descriptions, %s", name)
            << u"ali"_qs + mark + u"nin"_qs << true << QStringList{u"ünlü"_qs};
    }
    QTest::newRow("no apostrophe, no apostrophe rows")
        << u"bizansa"_qs << false << QStringList{u"Bizansa ait"_qs};
}

// Every mark that texts and keyboards write for an apostrophe is the same letter, in headwords
// and descriptions, both ways; the exact headword in any of them is current.
void TestEngineMatching::apostrophes()
{
    QFETCH(QString, word);
    QFETCH(bool, insideDescription);
    QFETCH(QStringList, rows);

    Dictionary dictionary({u"Bizans'a ait"_qs, u"Bizans`a ait"_qs, u"Bizans’a ait"_qs,
                           u"Bizansa ait"_qs, u"Bizans"_qs},
                          {{u"ünlü"_qs, u"Ali’nin kitabı"_qs}});
    search(dictionary.query, word, false, insideDescription);
    const QString current = dictionary.query.fieldText(u"f_kelime"_qs);
    dictionary.query.moveTo(0);
    QStringList found = dictionary.fromCurrentRow();
    QVERIFY2(rows.contains(current), qPrintable(current));
    found.sort();
    QCOMPARE(found, rows);
}

void TestEngineMatching::wordWithNul_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QStringList>("rows");

    const QChar nul(0);
    // «araki» and «tabak» are neighbours in headword order: a NUL must not stand for the gap
    // between them. The ends of the word are trimmed in the Turkish case forms and in a literal
    // without a leading "%", so a NUL there is dropped like a space; inside, it matches nothing.
    const QString kiTa = u"ki"_qs + nul + u"ta"_qs;
    for (const bool insideWord : {false, true}) {
        for (const bool insideDescription : {false, true}) {
            QTest::addRow("ki NUL ta, inside word %d, descriptions %d", insideWord,
                          insideDescription)
                << kiTa << insideWord << insideDescription << QStringList();
        }
    }
    QTest::newRow("ki NUL _a") << u"ki"_qs + nul + u"_a"_qs << true << true << QStringList();
    QTest::newRow("NUL ta inside: the trimmed forms' ta, no araki")
        << nul + u"ta"_qs << true << false << QStringList{u"akita"_qs, u"tabak"_qs};
    QTest::newRow("NUL ta at the start: the literal's ta")
        << nul + u"ta"_qs << false << false << QStringList{u"tabak"_qs};
    QTest::newRow("ki NUL inside: the trimmed forms' ki")
        << u"ki"_qs + nul << true << false << QStringList{u"akita"_qs, u"araki"_qs};
    QTest::newRow("NUL alone is blank: everything")
        << QString(nul) << true << true
        << QStringList{u"akita"_qs, u"araki"_qs, u"tabak"_qs, u"zeytin"_qs};
}

// A NUL typed or pasted into the word box: a LIKE pattern that holds one matches no headword and
// no description, even a description that holds the same NUL.
void TestEngineMatching::wordWithNul()
{
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(QStringList, rows);

    const QString withNul = u"bir ki"_qs + QChar(0) + u"ta"_qs;
    Dictionary dictionary({u"tabak"_qs, u"araki"_qs, u"akita"_qs}, {{u"zeytin"_qs, withNul}});
    // A reader that shows the stored text whole, NULs too.
    dictionary.connection.setDescriptionText([](std::string_view stored, std::u16string& text) {
        text.append(QString::fromUtf8(stored.data(), qsizetype(stored.size())).toStdU16String());
        return true;
    });
    search(dictionary.query, word, insideWord, insideDescription);
    QCOMPARE(dictionary.fromCurrentRow(), rows);
}

void TestEngineMatching::invalidUtf8_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");

    // Each maximal part of an ill-formed sequence is one U+FFFD; a byte that cannot begin or
    // continue the sequence stands alone.
    const QString bad(QChar(0xFFFD));
    QTest::newRow("overlong slash in two bytes") << QByteArray("a\xC0\xAF") << u"a"_qs + bad + bad;
    QTest::newRow("overlong slash in three bytes") << QByteArray("\xE0\x80\xAF") << bad + bad + bad;
    QTest::newRow("overlong slash in four bytes")
        << QByteArray("\xF0\x80\x80\xAF") << bad + bad + bad + bad;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80x") << bad + bad + bad + u"x"_qs;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << bad + bad + bad + bad;
    QTest::newRow("five-byte form") << QByteArray("\xF8\x88\x80\x80\x80") << bad.repeated(5);
    QTest::newRow("truncated in the middle") << QByteArray("a\xE2\x82z") << u"a"_qs + bad + u"z"_qs;
    QTest::newRow("truncated at the end") << QByteArray("ab\xF0\x9F\x98") << u"ab"_qs + bad;
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xBF") << bad + bad;
    QTest::newRow("mixed") << QByteArray("\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41")
                           << bad + bad + bad + bad + u"A"_qs;
    QTest::newRow("valid: Turkish and beyond the BMP") << QByteArray("\xC3\xA7i\xC3\xA7"
                                                                     "ek \xF0\x9F\x98\x80")
                                                       << u"çiçek 😀"_qs;
    QTest::newRow("valid: noncharacter") << QByteArray("\xEF\xBF\xBE") << QString(QChar(0xFFFE));
}

// A stored headword reads the same in the list, current row or not, as in the field that the
// status bar shows, and the alphabet's locate finds it by that text: all decode it by the
// standard's rules.
void TestEngineMatching::invalidUtf8()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);

    Dictionary dictionary({u"kitap"_qs});
    insertStored(dictionary.fixture, stored, stored);
    DbQuery& query = dictionary.query;
    search(query, QString(), true, false);
    QCOMPARE(query.recordCount(), 2);
    const ResultModel list(query);
    QStringList fields;
    for (int row = 0; row < query.recordCount(); ++row) {
        query.moveTo(row);
        fields.append(query.fieldText(u"f_kelime"_qs));
    }
    QVERIFY(fields.contains(shown));
    for (const int current : {0, 1}) {
        query.moveTo(current);
        QCOMPARE((QStringList{list.index(0).data().toString(), list.index(1).data().toString()}),
                 fields);
    }
    QVERIFY(query.locate(u"f_kelime"_qs, {shown}, false).found);
    QCOMPARE(query.fieldText(u"f_kelime"_qs), shown);
    QCOMPARE(query.fieldText(u"f_aciklama"_qs), shown);
}

void TestEngineMatching::overlongSlashIsNoSlash_data()
{
    QTest::addColumn<QByteArray>("overlong");
    QTest::newRow("two bytes") << QByteArray("\xC0\xAF");
    QTest::newRow("three bytes") << QByteArray("\xE0\x80\xAF");
    QTest::newRow("four bytes") << QByteArray("\xF0\x80\x80\xAF");
}

// An overlong form of «/» is no «/», neither in a headword nor in a description.
void TestEngineMatching::overlongSlashIsNoSlash()
{
    QFETCH(QByteArray, overlong);

    Dictionary dictionary({u"1/2"_qs});
    insertStored(dictionary.fixture, "a" + overlong + "b", "a");
    insertStored(dictionary.fixture, "c", "c" + overlong + "d");
    for (const bool insideWord : {false, true}) {
        search(dictionary.query, u"/"_qs, insideWord, true);
        QCOMPARE(dictionary.fromCurrentRow(), QStringList{u"1/2"_qs});
    }
}

void TestEngineMatching::alphabetLocate_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("located");

    // The search's prefix «i» lists Isparta among the i-words; the alphabet still reads its I as ı.
    QTest::newRow("i, then ı") << u"i"_qs << u"Isparta"_qs << u"ı"_qs << u"Isparta"_qs;
    QTest::newRow("i, then i") << u"i"_qs << u"Isparta"_qs << u"i"_qs << u"İstanbul"_qs;
    QTest::newRow("ı, then i") << u"ı"_qs << u"ılık"_qs << u"i"_qs << u"İstanbul"_qs;
    QTest::newRow("everything, then ı") << QString() << u"akıl"_qs << u"ı"_qs << u"ılık"_qs;
    QTest::newRow("everything, then i") << QString() << u"akıl"_qs << u"i"_qs << u"İstanbul"_qs;
    QTest::newRow("kıl, then ki") << u"kıl"_qs << u"kıl"_qs << u"ki"_qs << u"kil"_qs;
    QTest::newRow("kıl, then KI") << u"kıl"_qs << u"kıl"_qs << u"KI"_qs << u"kıl"_qs;
    // The search makes the word's own row current: kil, not KIL (which is kıl).
    QTest::newRow("kil, then kı") << u"kil"_qs << u"kil"_qs << u"kı"_qs << u"KIL"_qs;
    QTest::newRow("kil, then kİ") << u"kil"_qs << u"kil"_qs << u"kİ"_qs << u"kil"_qs;
}

// The alphabet's locate on the result of a search: the first row whose headword begins with the
// key when I is the capital of ı.
void TestEngineMatching::alphabetLocate()
{
    QFETCH(QString, word);
    QFETCH(QString, current);
    QFETCH(QString, key);
    QFETCH(QString, located);

    Dictionary dictionary(ruleWords());
    search(dictionary.query, word, false, false);
    QCOMPARE(dictionary.query.fieldText(u"f_kelime"_qs), current);
    dictionary.query.moveTo(dictionary.query.recordCount() - 1);
    QVERIFY(dictionary.query.locate(u"f_kelime"_qs, {key}, true).found);
    QCOMPARE(dictionary.query.fieldText(u"f_kelime"_qs), located);
}

// The first search inside the descriptions reads every description; later ones match the folded
// texts that the connection keeps, until another program changes the file.
void TestEngineMatching::descriptionsKeptUntilTheFileChanges()
{
    Dictionary dictionary({u"kalem"_qs}, describedWords());
    std::atomic<int> read = 0;
    dictionary.connection.setDescriptionText([&read](std::string_view stored,
                                                     std::u16string& text) {
        ++read;
        text.append(QString::fromUtf8(stored.data(), qsizetype(stored.size())).toStdU16String());
        return true;
    });
    search(dictionary.query, u"ince"_qs, true, true);
    QCOMPARE(dictionary.fromCurrentRow(), QStringList{u"tüy"_qs});
    QCOMPARE(read.load(), 3);

    search(dictionary.query, u"kum"_qs, true, true);
    QCOMPARE(dictionary.fromCurrentRow(), QStringList{u"toprak"_qs});
    search(dictionary.query, u"e"_qs, true, true);
    QCOMPARE(dictionary.fromCurrentRow(), (QStringList{u"kalem"_qs, u"toprak"_qs, u"tüy"_qs}));
    QCOMPARE(read.load(), 3);

    dictionary.fixture.exec(
        u"UPDATE %1 SET f_aciklama = 'kum ve taş' WHERE f_kelime = 'tüy'"_qs.arg(kTable));
    search(dictionary.query, u"kum"_qs, true, true);
    QCOMPARE(dictionary.fromCurrentRow(), (QStringList{u"toprak"_qs, u"tüy"_qs}));
    QCOMPARE(read.load(), 6);
}

QTEST_GUILESS_MAIN(TestEngineMatching)
#include "tst_enginematching.moc"
