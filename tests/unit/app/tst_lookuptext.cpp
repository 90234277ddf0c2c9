/*
 * Tests lookupText, which cleans text taken from a selection or a command line. Blanks are trimmed
 * at both ends, line breaks and tabs become spaces, other control characters are dropped, and the
 * result is cut to WordSearch::MaxWordLength UTF-16 units without parting a surrogate pair or
 * ending in a blank. Rows pair an input with its cleaned form; the last test feeds in a whole
 * page.
 */
#include "app/LookupText.h"
#include "search/WordSearch.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The text that a selection or a command line puts into the word box.
class TestLookupText : public QObject {
    Q_OBJECT
private slots:
    void cleans_data();
    void cleans();
    void longSelectionIsCutAtTheLimit();
};

void TestLookupText::cleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");

    // The longest text that is kept whole.
    const QString limit(WordSearch::MaxWordLength, u'k');
    QTest::newRow("word") << u"kitap"_s << u"kitap"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << u" \t\r\n "_s << QString();
    QTest::newRow("trimmed") << u"  kitap\n"_s << u"kitap"_s;
    QTest::newRow("inner spaces kept") << u"kara  kedi"_s << u"kara  kedi"_s;
    // A line break becomes a single space, so the two words stay apart.
    QTest::newRow("line break parts words") << u"kara\nkedi"_s << u"kara kedi"_s;
    QTest::newRow("tab parts words") << u"kara\tkedi"_s << u"kara kedi"_s;
    QTest::newRow("Windows line end") << u"kitap\r\n"_s << u"kitap"_s;
    // DEL and U+0085 are dropped outright, not turned into spaces like a line break.
    QTest::newRow("other controls removed") << u"ki\u0001ta\u001bp\u007f\u0085"_s << u"kitap"_s;
    QTest::newRow("NUL removed") << QString::fromUtf16(u"ki\0tap", 6) << u"kitap"_s;
    QTest::newRow("no-break space trimmed") << u"\u00a0kitap\u00a0"_s << u"kitap"_s;
    QTest::newRow("Turkish letters kept") << u"İğneci ŞÜÇÖ"_s << u"İğneci ŞÜÇÖ"_s;
    QTest::newRow("at the limit") << limit << limit;
    QTest::newRow("past the limit") << limit + u"xyz"_s << limit;
    // Trimming comes before the cut: ten leading spaces cost nothing, and only the trailing x is
    // cut off.
    QTest::newRow("leading blanks do not count") << QString(10, u' ') + limit + u'x' << limit;
    // Control characters are removed before the length is counted.
    QTest::newRow("controls do not count") << QString(10, u'\u0001') + limit << limit;
    // Worked: limit − 1 letters, then a space; the cut keeps that space as the last unit, and it
    // is trimmed, leaving limit − 1.
    QTest::newRow("a blank at the cut is trimmed")
        << limit.left(WordSearch::MaxWordLength - 1) + u" kitap"_s
        << limit.left(WordSearch::MaxWordLength - 1);
    // The emoji takes two UTF-16 units; after limit − 1 letters only its first half would fit, so
    // both halves go.
    QTest::newRow("a surrogate pair is not parted")
        << limit.left(WordSearch::MaxWordLength - 1) + u"\U0001F600"_s
        << limit.left(WordSearch::MaxWordLength - 1);
    // After limit − 2 letters both halves fit, exactly filling the limit.
    QTest::newRow("a surrogate pair within the limit stays")
        << limit.left(WordSearch::MaxWordLength - 2) + u"\U0001F600"_s
        << limit.left(WordSearch::MaxWordLength - 2) + u"\U0001F600"_s;
}

void TestLookupText::cleans()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(lookupText(text), cleaned);
}

// A selection of a whole page: the first words up to the limit.
void TestLookupText::longSelectionIsCutAtTheLimit()
{
    QString page;
    // Each line is 13 units, so the page has about 7,700 lines.
    while (page.size() < 100'000)
        page += u"kitap okumak\n"_s;
    const QString cleaned = lookupText(page);
    QVERIFY(cleaned.size() <= WordSearch::MaxWordLength);
    // The cut may fall on a space that is then trimmed, leaving one unit short of the limit.
    QVERIFY(cleaned.size() >= WordSearch::MaxWordLength - 1);
    QVERIFY(cleaned.startsWith(u"kitap okumak kitap"_s));
    QVERIFY(!cleaned.contains(u'\n'));
    QCOMPARE(cleaned, cleaned.trimmed());
}

QTEST_GUILESS_MAIN(TestLookupText)
#include "tst_lookuptext.moc"
