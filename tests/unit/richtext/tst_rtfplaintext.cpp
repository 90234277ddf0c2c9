/*
 * Checks rtfPlainText, which takes the text straight from RTF bytes, against readRtf followed by
 * documentPlainText. compareBothWays runs both on the same bytes and requires them to agree on
 * refusing the data and, when it is accepted, on its text. The RtfFixtures cases give exact
 * expected texts, the search fixture must show no markup, and cut or brace-damaged copies of the
 * fixtures must still read the same both ways.
 */
#include "richtext/DocumentText.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfPlainText.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>

using namespace RichText;

namespace {

// Reads the data both ways; they must agree on refusing it and on its text.
void compareBothWays(const QByteArray& rtf)
{
    QTextDocument document;
    const bool accepted = readRtf(document, RtfFixtures::view(rtf));
    const std::optional<QString> text = rtfPlainText(RtfFixtures::view(rtf));
    // Both readers must refuse exactly the same inputs.
    QCOMPARE(text.has_value(), accepted);
    if (accepted)
        QCOMPARE(*text, documentPlainText(document));
}

// A description as word processors write them, with what a search must not find in it.
const QByteArray SearchFixture =
    "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs16 "
    "\\b ki\\b0 tap: \\'e7i\\'e7ek ve \\u287?\\u305?da\\par "
    "{\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a0000000d4948445200000001}\\par}";

} // namespace

class TestRtfPlainText : public QObject {
    Q_OBJECT
private slots:
    void extraction_data();
    void extraction();
    void searchFixtureShowsOnlyItsText();
    void refusedData_data();
    void refusedData();
    void agreesWithTheDocument_data();
    void agreesWithTheDocument();
    void truncatedDataAgrees_data();
    void truncatedDataAgrees();
    void unbalancedBracesAgree();
};

void TestRtfPlainText::extraction_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf << fixture.text;
    // Each \par and \line gives one space, so a, two paragraph ends, b, a line break and c read as
    // "a  b c".
    QTest::newRow("paragraphs and line breaks as one space each")
        << QByteArray("{\\rtf1 a\\par\\par b\\line c\\par}") << u"a  b c"_qs;
}

void TestRtfPlainText::extraction()
{
    QFETCH(QByteArray, rtf);
    const std::optional<QString> text = rtfPlainText(RtfFixtures::view(rtf));
    QVERIFY(text);
    QTEST(*text, "expected");
}

void TestRtfPlainText::searchFixtureShowsOnlyItsText()
{
    const std::optional<QString> text = rtfPlainText(RtfFixtures::view(SearchFixture));
    QVERIFY(text);
    QCOMPARE(*text, u"kitap: çiçek ve ğıda "_qs); // the picture's paragraph
    // The font name, control words, picture hex data and generator text must not appear in the
    // text.
    for (const QString& markup :
         {u"Tahoma"_qs, u"par"_qs, u"fs16"_qs, u"89504e"_qs, u"Msftedit"_qs})
        QVERIFY2(!text->contains(markup), qPrintable(markup));
}

void TestRtfPlainText::refusedData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain text") << QByteArray("kitap");
    // Three hundred opening braces nest deeper than the reader accepts, so the data is refused.
    QTest::newRow("nesting too deep") << "{\\rtf1" + QByteArray(300, '{') + "}";
}

void TestRtfPlainText::refusedData()
{
    QFETCH(QByteArray, data);
    QVERIFY(!rtfPlainText(RtfFixtures::view(data)));
}

void TestRtfPlainText::agreesWithTheDocument_data()
{
    QTest::addColumn<QByteArray>("rtf");
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf;
    QTest::newRow("search fixture") << SearchFixture;
    // These rows put table control words in odd places, where the two readers must still agree.
    QTest::newRow("table closed by a paragraph")
        << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl a\\par\\pard b\\par\\intbl c\\cell d}");
    QTest::newRow("cells past the last column")
        << "{\\rtf1\\trowd\\cellx100\\intbl" + QByteArray("x\\cell ").repeated(80) + "\\row}";
    QTest::newRow("empty cells and rows")
        << QByteArray("{\\rtf1\\intbl\\cell\\cell\\row\\row\\intbl\\par\\cell\\row\\pard\\par}");
    QTest::newRow("\\cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\row c\\nestcell d}");
    QTest::newRow("pictures in cells")
        << QByteArray("{\\rtf1\\intbl{\\pict\\wmetafile8 00}\\cell{\\pict\\pngblip 00}\\row}");
}

void TestRtfPlainText::agreesWithTheDocument()
{
    QFETCH(QByteArray, rtf);
    compareBothWays(rtf);
}

void TestRtfPlainText::truncatedDataAgrees_data()
{
    QTest::addColumn<QByteArray>("rtf");
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf;
}

// Every prefix of every fixture: data cut anywhere reads without harm, the same both ways.
void TestRtfPlainText::truncatedDataAgrees()
{
    QFETCH(QByteArray, rtf);
    // Cutting starts 20 bytes short of TurkishHeader's length and runs to one byte short of the
    // whole fixture.
    const qsizetype start = RtfFixtures::TurkishHeader.size() - 20;
    for (qsizetype length = start; length < rtf.size(); ++length) {
        compareBothWays(rtf.left(length));
        // A failed comparison inside compareBothWays only leaves that helper, so the failure is
        // checked here to stop and report the cut length.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(u"cut at %1"_qs.arg(length)));
    }
}

void TestRtfPlainText::unbalancedBracesAgree()
{
    // A fixed seed repeats the same damage in the same 400 rounds on every run.
    QRandomGenerator random(1055);
    const QList<RtfFixtures::Fixture> fixtures = RtfFixtures::all();
    for (int round = 0; round < 400; ++round) {
        // Rounds cycle through the fixtures in turn.
        QByteArray rtf = fixtures[round % fixtures.size()].rtf;
        for (int i = 0; i < 4; ++i) {
            // Each brace goes at position 5 or later, so the opening {\rtf stays intact.
            const qsizetype at = 5 + random.bounded(rtf.size() - 5);
            rtf.insert(at, random.bounded(2) ? '{' : '}');
        }
        compareBothWays(rtf);
        // The damaged data is printed so that a failure can be reproduced.
        if (QTest::currentTestFailed())
            QFAIL(rtf.constData());
    }
}

QTEST_MAIN(TestRtfPlainText)
#include "tst_rtfplaintext.moc"
