/*
 * Checks WordCounts, which counts each word of a text apart from letter case. WordCounts::of
 * counts one text, and a Counter collects several texts through addText before being moved into
 * counts(). countOf matches a word exactly, so inflections and forms with other marks count as
 * other words.
 */
#include "text/WordCounts.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestWordCounts : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void acrossTexts();
};

void TestWordCounts::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<uint>("count");
    QTest::newRow("each occurrence") << u"bölüm bir bölüm"_s << u"bölüm"_s << 2u;
    QTest::newRow("in any letter case") << u"Bölüm BÖLÜM bölüm"_s << u"bölüm"_s << 3u;
    QTest::newRow("between punctuation") << u"(bölüm), «bölüm»; bölüm."_s << u"bölüm"_s << 3u;
    // Both the ASCII and the curly apostrophe end the name, so both suffixed forms count towards
    // ankara.
    QTest::newRow("an apostrophe ends a word") << u"Ankara'da Ankara’ya"_s << u"ankara"_s << 2u;
    // Digits split words, so bölüm between 1 and 2 is counted once.
    QTest::newRow("a digit ends a word") << u"1bölüm2"_s << u"bölüm"_s << 1u;
    QTest::newRow("an inflection is another word") << u"bölümü bölümler"_s << u"bölüm"_s << 0u;
    QTest::newRow("marks tell words apart") << u"bölüm bölüm"_s << u"bolüm"_s << 0u;
    QTest::newRow("nothing") << QString() << u"bölüm"_s << 0u;
}

void TestWordCounts::counts()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(uint, count);
    const WordCounts counts = WordCounts::of(text.toStdU16String());
    QCOMPARE(uint(counts.countOf(word.toStdU16String())), count);
}

// The counts of several texts are those of all their words, each different word once.
void TestWordCounts::acrossTexts()
{
    WordCounts::Counter counter;
    counter.addText(u"bölüm bir");
    counter.addText(u"Bölüm, iki");
    counter.addText(u"");
    // counts() is called on the moved counter, so the counter is not used again after it.
    const WordCounts counts = std::move(counter).counts();
    QCOMPARE(counts.countOf(u"bölüm"), 2u);
    QCOMPARE(counts.countOf(u"bir"), 1u);
    QCOMPARE(counts.countOf(u"iki"), 1u);
    QCOMPARE(counts.countOf(u"üç"), 0u);
    // size is the number of different words: bölüm counts once although it is in two texts, and
    // the empty text adds none.
    QCOMPARE(counts.size(), std::size_t(3));
}

QTEST_APPLESS_MAIN(TestWordCounts)
#include "tst_wordcounts.moc"
