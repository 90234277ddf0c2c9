/*
 * Checks how a description, given as plain text or as RTF, is loaded into a QTextDocument under a
 * ShownBound, which holds a character count and a paragraph length limit. Text past the count is
 * cut, and the cut notice is added as a paragraph of its own. Paragraphs longer than the limit are
 * broken for display, and those breaks do not count against the bound. The two units of a
 * surrogate pair are never separated. Each data row is run in both forms by turning the paragraph
 * list into plain text and into minimal RTF and comparing the resulting block texts. Other tests
 * check that the RTF reader stops at the cut, the program's default bound, the notice's wording
 * and loading with no bound.
 */
#include "richtext/Description.h"
#include "richtext/DocumentText.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/ShownBound.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariant>
#include <QtTest>

using namespace RichText;

namespace {

// The texts of the document's paragraphs.
QStringList blockTexts(const QTextDocument& document)
{
    // Walks from begin() until the next block is invalid; a QTextDocument always has at least one
    // block, so the list is never empty.
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

// The paragraphs as RTF, every character above ASCII as a \u escape.
QByteArray rtfOf(const QStringList& paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            rtf += "\\par ";
        for (const QChar c : paragraphs[i]) {
            if (c.unicode() < 0x80)
                rtf += char(c.unicode());
            else
                rtf += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        }
    }
    return rtf + '}';
}

// A single code point outside the first plane, used to check that cuts and display breaks fall
// before or after it, never between its units.
const QString pair = u"\U0001F600"_qs; // two UTF-16 units

} // namespace

class TestShownBound : public QObject {
    Q_OBJECT
private slots:
    void shown_data();
    void shown();
    void readingStopsAtTheCut();
    void realBound_data();
    void realBound();
    void noticeNamesTheBound();
    void noBoundShowsTheTextAsItIs();
};

void TestShownBound::shown_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("paragraphLimit");
    QTest::addColumn<QStringList>("shown"); // the paragraphs shown, the notice left out
    QTest::addColumn<bool>("cut");

    // The character count includes one for each paragraph break. For example "abcd" and "efgh"
    // take 4 + 1 + 4 = 9, so a bound of 9 keeps both, and a bound of 8 ends after "efg".
    const QStringList ten{u"abcdefghij"_qs};
    QTest::newRow("just under the bound")
        << QStringList{u"abcdefghi"_qs} << 10 << 100 << QStringList{u"abcdefghi"_qs} << false;
    QTest::newRow("at the bound") << ten << 10 << 100 << ten << false;
    QTest::newRow("just over the bound")
        << QStringList{u"abcdefghijk"_qs} << 10 << 100 << ten << true;
    QTest::newRow("a break counts one, at the bound")
        << QStringList{u"abcd"_qs, u"efgh"_qs} << 9 << 100 << QStringList{u"abcd"_qs, u"efgh"_qs}
        << false;
    QTest::newRow("a break counts one, over the bound")
        << QStringList{u"abcd"_qs, u"efgh"_qs} << 8 << 100 << QStringList{u"abcd"_qs, u"efg"_qs}
        << true;
    // A bound of 4 ends exactly at the break, so the second paragraph is dropped rather than shown
    // empty.
    QTest::newRow("cut at a break")
        << QStringList{u"abcd"_qs, u"efgh"_qs} << 4 << 100 << QStringList{u"abcd"_qs} << true;
    // "ab" (2), the break (1) and "cdefg" (5) fill the bound of 8; "qr" is never reached.
    QTest::newRow("a paragraph past the bound among short ones")
        << QStringList{u"ab"_qs, u"cdefghijklmnop"_qs, u"qr"_qs} << 8 << 100
        << QStringList{u"ab"_qs, u"cdefg"_qs} << true;
    // With a limit of 5, the 14-letter paragraph becomes 5 + 5 + 4, while its short neighbours
    // stay as they are.
    QTest::newRow("a long paragraph among short ones breaks for display")
        << QStringList{u"ab"_qs, u"cdefghijklmnop"_qs, u"qr"_qs} << 100 << 5
        << QStringList{u"ab"_qs, u"cdefg"_qs, u"hijkl"_qs, u"mnop"_qs, u"qr"_qs} << false;
    QTest::newRow("a paragraph at the limit stays whole")
        << QStringList{u"abcde"_qs, u"fghij"_qs} << 100 << 5
        << QStringList{u"abcde"_qs, u"fghij"_qs} << false;
    // "kitap defter kalem " is 19 units, so the break comes after the space rather than at exactly
    // 20, which would split "silgi".
    QTest::newRow("a paragraph breaks after a space near the limit")
        << QStringList{u"kitap defter kalem silgi"_qs} << 100 << 20
        << QStringList{u"kitap defter kalem "_qs, u"silgi"_qs} << false;
    QTest::newRow("display breaks do not count")
        << QStringList{u"abcdefghij"_qs} << 10 << 3
        << QStringList{u"abc"_qs, u"def"_qs, u"ghi"_qs, u"j"_qs} << false;
    // A bound of 3 would end between the pair's two units, so the cut falls before the pair and
    // only "ab" is shown.
    QTest::newRow("a surrogate pair is not cut in two")
        << QStringList{u"ab"_qs + pair + u"cd"_qs} << 3 << 100 << QStringList{u"ab"_qs} << true;
    QTest::newRow("a surrogate pair that fits") << QStringList{u"ab"_qs + pair + u"cd"_qs} << 4
                                                << 100 << QStringList{u"ab"_qs + pair} << true;
    // With a limit of 3, "ab" plus the pair's first unit would end mid-pair, so the break goes
    // before the pair; pair plus "c" is then 3 units.
    QTest::newRow("a surrogate pair is not broken for display")
        << QStringList{u"ab"_qs + pair + u"cd"_qs} << 100 << 3
        << QStringList{u"ab"_qs, pair + u"c"_qs, u"d"_qs} << false;
    // Each Turkish letter is one unit, so "çiçek a" fills the 7 exactly.
    QTest::newRow("Turkish letters")
        << QStringList{u"çiçek ağaç"_qs} << 7 << 100 << QStringList{u"çiçek a"_qs} << true;
}

// The same description as plain text and as RTF shows the same paragraphs, and the cut notice
// after them when it was cut.
void TestShownBound::shown()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(int, characters);
    QFETCH(int, paragraphLimit);
    QFETCH(QStringList, shown);
    QFETCH(bool, cut);
    const ShownBound bound{characters, paragraphLimit};
    // The notice names the character count, so the expected list gets the same text the code under
    // test builds.
    if (cut)
        shown.append(cutNotice(characters));
    // In plain text the paragraphs are joined with '\n', and each part becomes a block, just as
    // each \par does in RTF.
    const QList<std::pair<const char*, QVariant>> forms{
        {"plain text", QVariant(paragraphs.join(u'\n'))},
        {"RTF", QVariant(rtfOf(paragraphs))},
    };
    for (const auto& [form, value] : forms) {
        QTextDocument document;
        loadDescription(document, value, QFont(), bound);
        // On failure the message names the form and lists the blocks joined with " | ".
        QVERIFY2(blockTexts(document) == shown,
                 qPrintable(
                     u"%1: %2"_qs.arg(QLatin1String(form), blockTexts(document).join(u" | "_qs))));
    }
}

// The reader ends the document at the cut: what follows, even nesting that it would refuse,
// is never read. A long run of text is read in parts.
void TestShownBound::readingStopsAtTheCut()
{
    // Bold, then 300 nested groups around one letter, deeper nesting than the reader accepts.
    const QByteArray rest = "\\b " + QByteArray(300, '{') + "x" + QByteArray(300, '}');
    // Both a short run and a run far longer than one read part must stop at the same place.
    for (const qsizetype run : {qsizetype(20), qsizetype(200'000)}) {
        const QByteArray rtf = "{\\rtf1 " + QByteArray(run, 'a') + rest + '}';
        QTextDocument document;
        // With a bound past the whole input, the reader reaches the deep nesting and readRtf
        // returns false.
        QVERIFY(!readRtf(document, {rtf.constData(), std::size_t(rtf.size())},
                         RtfReader::RawBytes::CodePage, {qsizetype(run + 1000), 100}));
        // With a bound of 10, reading ends after ten letters, before the nesting, so it succeeds.
        QVERIFY(readRtf(document, {rtf.constData(), std::size_t(rtf.size())},
                        RtfReader::RawBytes::CodePage, {10, 100}));
        QCOMPARE(blockTexts(document), (QStringList{u"aaaaaaaaaa"_qs, cutNotice(10)}));
    }
}

void TestShownBound::realBound_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::newRow("plain text") << false;
    QTest::newRow("RTF") << true;
}

// One paragraph just past the program's own bound: cut at the bound, in paragraphs no longer
// than the limit, the notice last.
void TestShownBound::realBound()
{
    QFETCH(bool, rtf);
    const ShownBound bound;
    QByteArray text;
    // Repeats the seven-byte "kelime " until the text is longer than the bound, then keeps exactly
    // one character past it.
    while (text.size() <= bound.characters)
        text += "kelime ";
    text.truncate(bound.characters + 1);
    QTextDocument document;
    // No bound is passed here, and the checks below compare the result with ShownBound's default
    // values.
    loadDescription(document, rtf ? QVariant("{\\rtf1 " + text + '}') : QVariant(text), QFont());
    QCOMPARE(document.lastBlock().text(), cutNotice(bound.characters));
    qsizetype shown = 0;
    // length() - 1 leaves out each block's separator, and the notice block is skipped.
    for (QTextBlock block = document.begin(); block != document.lastBlock(); block = block.next()) {
        QVERIFY(block.length() - 1 <= bound.paragraph);
        shown += block.length() - 1;
    }
    // The input has no paragraph breaks, so the shown text adds up to exactly the bound, because
    // display breaks do not count.
    QCOMPARE(shown, bound.characters);
    // More blocks than characters / paragraph show that the long text was really broken for
    // display.
    QVERIFY(document.blockCount() > bound.characters / bound.paragraph);
}

void TestShownBound::noticeNamesTheBound()
{
    // The count is printed with dots grouping the thousands.
    QCOMPARE(cutNotice(1'000'000),
             u"(Açıklama 1.000.000 karakterden uzun; geri kalanı gösterilmedi.)"_qs);
}

// Without a bound a paragraph past the default limit stays one, and the document's text is the
// plain-text pass's.
void TestShownBound::noBoundShowsTheTextAsItIs()
{
    // "kelime " repeated as many times as the default limit, so the paragraph is seven times that
    // limit long.
    const QString paragraph = u"kelime "_qs.repeated(ShownBound().paragraph);
    for (const QVariant& value : {QVariant(paragraph), QVariant(rtfOf({paragraph, u"son"_qs}))}) {
        QTextDocument document;
        // ShownBound::none() turns off both the cut and the display breaks.
        loadDescription(document, value, QFont(), ShownBound::none());
        QCOMPARE(document.firstBlock().text(), paragraph);
        QCOMPARE(documentPlainText(document), descriptionPlainText(value));
    }
}

QTEST_MAIN(TestShownBound)
#include "tst_shownbound.moc"
