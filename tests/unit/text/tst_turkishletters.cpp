/*
 * Checks TurkishLetters' folding of words to plain letters and its vowel harmony helpers.
 * foldedWord_data pairs typed words with their folded form. harmony picks agreesTwoWay or
 * agreesFourWay from the suffix vowel and checks it against the vowel before. vowelsAfter feeds
 * lastVowel's result into twoWayAfter and fourWayAfter, the same vowel value both harmony checks
 * take.
 */
#include "text/TurkishLetters.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestTurkishLetters : public QObject {
    Q_OBJECT
private slots:
    void foldedWord_data();
    void foldedWord();
    void harmony_data();
    void harmony();
    void vowelsAfter_data();
    void vowelsAfter();
};

void TestTurkishLetters::foldedWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("folded");
    QTest::newRow("plain ASCII") << u"kitap"_s << u"kitap"_s;
    // Unlike TurkishFolding, foldedWord drops the Turkish marks: ç ğ ı ö ş ü become c g i o s u,
    // so a word typed in plain ASCII matches.
    QTest::newRow("every Turkish letter") << u"çğıöşü"_s << u"cgiosu"_s;
    QTest::newRow("Turkish capitals") << u"ÇĞIİÖŞÜ"_s << u"cgiiosu"_s;
    QTest::newRow("ASCII capitals") << u"ISIK"_s << u"isik"_s;
    // Circumflexes go too, so rüzgâr typed as ruzgar still matches.
    QTest::newRow("circumflexed vowels") << u"rüzgâr îman mahkûm"_s << u"ruzgar iman mahkum"_s;
    QTest::newRow("capital circumflexed") << u"Â"_s << u"a"_s;
    // Only Turkish letters and circumflexed vowels lose their marks; é and ñ keep theirs and are
    // only lowered.
    QTest::newRow("other letters kept, lower case") << u"Café-Ñ"_s << u"café-ñ"_s;
    QTest::newRow("every apostrophe is the typed one")
        << u"Bizans'a Bizans`a Bizans‘a Bizans’a Bizansʼa"_s
        << u"bizans'a bizans'a bizans'a bizans'a bizans'a"_s;
}

void TestTurkishLetters::foldedWord()
{
    QFETCH(QString, word);
    QTEST(QString::fromStdU16String(TurkishLetters::foldedWord(word)), "folded");
}

void TestTurkishLetters::harmony_data()
{
    // A suffix's a or e is a two-way vowel, its ı, i, u or ü a four-way one.
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("suffixVowel");
    QTest::addColumn<bool>("agrees");
    // Typed with the Turkish letters, harmony is exact.
    QTest::newRow("a, a") << u"a"_s << u"a"_s << true;
    QTest::newRow("a, e") << u"a"_s << u"e"_s << false;
    QTest::newRow("e, e") << u"e"_s << u"e"_s << true;
    QTest::newRow("e, a") << u"e"_s << u"a"_s << false;
    QTest::newRow("ö, e") << u"ö"_s << u"e"_s << true;
    QTest::newRow("ö, a") << u"ö"_s << u"a"_s << false;
    QTest::newRow("ı, e") << u"ı"_s << u"e"_s << false;
    QTest::newRow("a, ı") << u"a"_s << u"ı"_s << true;
    QTest::newRow("e, ü") << u"e"_s << u"ü"_s << false;
    QTest::newRow("ö, ü") << u"ö"_s << u"ü"_s << true;
    QTest::newRow("ü, ı") << u"ü"_s << u"ı"_s << false;
    QTest::newRow("ı, ü") << u"ı"_s << u"ü"_s << false;
    // A plain i, o or u may be ı, ö or ü typed without them.
    QTest::newRow("o, e") << u"o"_s << u"e"_s << true;
    QTest::newRow("o, a") << u"o"_s << u"a"_s << true;
    QTest::newRow("o, ü") << u"o"_s << u"ü"_s << true;
    // A plain i may be ı typed without its mark, so the back ı and a are accepted after it.
    QTest::newRow("i, ı") << u"i"_s << u"ı"_s << true;
    QTest::newRow("i, a") << u"i"_s << u"a"_s << true;
    QTest::newRow("a, i") << u"a"_s << u"i"_s << true;
    // Rounding is never left open.
    QTest::newRow("o, ı") << u"o"_s << u"ı"_s << false;
    // Only backness is left open for a plain letter: u is rounded and i unrounded, so they never
    // agree.
    QTest::newRow("u, i") << u"u"_s << u"i"_s << false;
    QTest::newRow("i, u") << u"i"_s << u"u"_s << false;
    QTest::newRow("a, u") << u"a"_s << u"u"_s << false;
    // Without a vowel before it, a suffix vowel may be any.
    QTest::newRow("no vowel, ü") << QString() << u"ü"_s << true;
    QTest::newRow("no vowel, a") << QString() << u"a"_s << true;
}

void TestTurkishLetters::harmony()
{
    QFETCH(QString, previous);
    QFETCH(QString, suffixVowel);
    // An empty previous is passed as 0, the value that stands for no vowel before the suffix.
    const char16_t p = previous.isEmpty() ? 0 : previous.at(0).unicode();
    const char16_t s = suffixVowel.at(0).unicode();
    // The suffix vowel decides which check runs: a or e takes the two-way check, every other vowel
    // the four-way one.
    const bool twoWay = s == u'a' || s == u'e';
    QTEST(twoWay ? TurkishLetters::agreesTwoWay(p, s) : TurkishLetters::agreesFourWay(p, s),
          "agrees");
}

void TestTurkishLetters::vowelsAfter_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("twoWay");
    QTest::addColumn<QString>("fourWay");
    QTest::newRow("back unrounded") << u"kapı"_s << u"a"_s << u"ı"_s;
    QTest::newRow("front unrounded") << u"ev"_s << u"e"_s << u"i"_s;
    QTest::newRow("back rounded") << u"kuzû"_s << u"a"_s << u"u"_s;
    QTest::newRow("front rounded") << u"göz"_s << u"e"_s << u"ü"_s;
    // A plain o may be o or ö, so twoWayAfter gives both a and e; fourWayAfter returns a single
    // character, here u.
    QTest::newRow("open backness, rounded") << u"koy"_s << u"ae"_s << u"u"_s;
    QTest::newRow("open backness, unrounded") << u"bir"_s << u"ae"_s << u"i"_s;
    // lastVowel reads the word's last vowel, e in kalem, not its first.
    QTest::newRow("the last vowel counts") << u"kalem"_s << u"e"_s << u"i"_s;
    // A word without a vowel gets the front unrounded suffix vowels e and i.
    QTest::newRow("no vowel") << u"y"_s << u"e"_s << u"i"_s;
}

void TestTurkishLetters::vowelsAfter()
{
    QFETCH(QString, word);
    // lastVowel takes the whole word; its one result drives both suffix helpers below.
    const char16_t last = TurkishLetters::lastVowel(word.toStdU16String());
    // twoWayAfter's result is built into a std::u16string so it compares as a string of one or two
    // vowels.
    QTEST(QString::fromStdU16String(std::u16string(TurkishLetters::twoWayAfter(last))), "twoWay");
    QTEST(QString(QChar(TurkishLetters::fourWayAfter(last))), "fourWay");
}

QTEST_APPLESS_MAIN(TestTurkishLetters)
#include "tst_turkishletters.moc"
