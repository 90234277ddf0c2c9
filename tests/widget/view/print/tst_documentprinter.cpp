/*
 * Tests printDocument by printing QTextDocuments through a QPrinter set to A4 PDF in a temporary
 * directory, then reading the PDF back with poppler's command-line tools: pdfinfo for page count
 * and title, pdftotext -bbox for words and their boxes, and pdftoppm for pixels. The helpers in
 * the anonymous namespace turn pdftotext's output into PdfText, a list of words with page numbers
 * and boxes in points, and each position check compares a box with an inch value times kPoint,
 * within kSlack. In the PrintJob brace lists the margins go second, the header third and the
 * footer fourth. An empty PrintJob is expected to print with one-inch margins and no titles.
 * initTestCase checks that the tools exist before any test runs.
 */
#include "richtext/RtfDocumentBuilder.h"
#include "tests/support/DarkPalette.h"
#include "view/print/DocumentPrinter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageRanges>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, so the three
// column types used by the data functions are declared here.
Q_DECLARE_METATYPE(PrintMarginSet)
Q_DECLARE_METATYPE(PrintTitle)
Q_DECLARE_METATYPE(QPrinter::PrintRange)

namespace {

// Points per inch in a PDF.
constexpr double kPoint = 72.0;
// How far a word's box may stray from where its line was put: font boxes and rounding to pixels.
constexpr double kSlack = 2.5;

// One word as pdftotext reports it: the page counts from 1, and the box is in points with y
// growing downward.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// Every word of a PDF in pdftotext's reading order. pageSize holds the size of the last page read;
// all pages are A4 in these tests.
struct PdfText {
    QSizeF pageSize;
    QList<PdfWord> words;

    // Keeps the words in file order, so two pages can be compared word by word.
    QList<PdfWord> onPage(int page) const
    {
        QList<PdfWord> found;
        for (const PdfWord& word : words)
            if (word.page == page)
                found.append(word);
        return found;
    }
    // All words of all pages, in order, without positions.
    QStringList texts() const
    {
        QStringList all;
        for (const PdfWord& word : words)
            all.append(word.text);
        return all;
    }
};

// Runs a poppler tool to its end and returns what it wrote; fails the test when it cannot run.
QString runTool(const QString& program, const QStringList& arguments)
{
    // findExecutable searches PATH.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        QTest::qFail(qPrintable(program + QStringLiteral(" is missing: scripts/setup.sh --test "
                                                         "installs Debian's poppler-utils")),
                     __FILE__, __LINE__);
    QProcess process;
    process.start(path, arguments);
    // The tool gets 60000 ms, a minute, and must exit normally with code 0. Otherwise its standard
    // error goes into the failure message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        QTest::qFail(qPrintable(program + QStringLiteral(" failed: ") +
                                QString::fromUtf8(process.readAllStandardError())),
                     __FILE__, __LINE__);
    // Standard output is read only after the process has finished, so the whole output is returned
    // at once.
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf)
{
    // MultilineOption lets ^ match at each line start of pdfinfo's output, for example "Pages:
    // 4" gives 4. With no match captured(1) is empty and toInt returns 0.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString pdfTitle(const QString& pdf)
{
    // "." does not cross a line end, so the capture stops at the end of the Title line; trimmed
    // drops the padding.
    const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"),
                                   QRegularExpression::MultilineOption);
    return title.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

QString unescaped(QString text)
{
    // "&amp;" is replaced last, so the text "&amp;lt;" becomes "&lt;" and not "<": an escaped
    // ampersand is not decoded twice.
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Every word of the PDF with its box in points from the page's top-left corner.
PdfText pdfWords(const QString& pdf)
{
    // "-bbox" makes pdftotext write an XHTML page with one <page> element per page and one <word>
    // element per word. "-" sends it to standard output.
    const QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Two alternatives: a page tag fills captures 1 and 2, and a word tag fills captures 3 to 7.
    // The word's text is everything up to the next "<", still escaped.
    const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" "
                       "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    PdfText text;
    // Incremented at each page tag, so the first page's words get 1.
    int page = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        // An empty capture 1 means a word tag matched.
        if (!match.captured(1).isEmpty()) {
            ++page;
            text.pageSize = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
        const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
        // Top-left and bottom-right corners make the box, for example xMin 72, yMin 70.5, xMax
        // 120, yMax 83 gives a 48 x 12.5 point box.
        text.words.append({page, QRectF(topLeft, bottomRight), unescaped(match.captured(7))});
    }
    return text;
}

// Builds a margin set in inches, in the order left, top, right, bottom.
PrintMarginSet margins(double left, double top, double right, double bottom)
{
    PrintMarginSet set;
    set.left = left;
    set.top = top;
    set.right = right;
    set.bottom = bottom;
    return set;
}

// Builds a title whose text is split into left, centre and right parts. vertMargin is in inches
// from the paper's edge, as titles_data uses it.
PrintTitle title(double vertMargin, const QString& left, const QString& center,
                 const QString& right)
{
    PrintTitle set;
    set.verticalMargin = vertMargin;
    // A fixed font keeps the title's glyph boxes the same on every machine the test runs on.
    set.fontName = QStringLiteral("DejaVu Sans");
    set.leftText = left;
    set.centerText = center;
    set.rightText = right;
    return set;
}

// Paragraphs of Turkish text, each two or three lines long on an A4 page.
void fillTurkish(QTextDocument& document, int paragraphs)
{
    // 11 points, the line height that textStaysInsideTheMargins checks the page's filling against.
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QTextCursor cursor(&document);
    // Paragraphs are numbered from 1. A block break is inserted only between paragraphs, so the
    // document does not end in an empty block.
    for (int i = 1; i <= paragraphs; ++i) {
        if (i > 1)
            cursor.insertBlock();
        cursor.insertText(
            QStringLiteral(
                "Paragraf %1: Çağdaş Türkçe sözlükte ığdır, şölen, güneş, öğretmen, çiçek ve "
                "ılık gibi sözcükler yer alır; her biri örnek cümlelerle açıklanır ve "
                "okuyucuya doğru yazılışı gösterilir.")
                .arg(i));
    }
}

// A4 paper written to a PDF file in the directory.
void pdfPrinter(QPrinter& printer, const QTemporaryDir& dir)
{
    // PDF output needs no system printer. The file lies in the temporary directory and is removed
    // along with it.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
}

} // namespace

// Each slot prints one document and checks the resulting PDF; slots with a _data twin run once per
// row.
class TestDocumentPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textStaysInsideTheMargins_data();
    void textStaysInsideTheMargins();
    void everyLineOnceWithoutTitles();
    void tablesArePrinted();
    void screenSizedTextKeepsItsSizeOnPaper();
    void indentsKeepTheirInches_data();
    void indentsKeepTheirInches();
    void titles_data();
    void titles();
    void titleWithoutAColourIsBlackUnderADarkPalette();
    void emptyDocumentPrintsOneEmptyPage();
    void chosenPagesOnly_data();
    void chosenPagesOnly();
    void chosenPagesPastTheEnd();
    void jobName();
    void printerLayoutComesBack();
    void printerThatCannotStart();
};

// Runs before every other slot, so a machine without poppler-utils fails here with one clear
// message.
void TestDocumentPrinter::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing: run scripts/setup.sh --test");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(),
             "pdfinfo is missing: run scripts/setup.sh --test");
}

// Margins in inches. For the last row on A4 (595.28 x 841.89 pt) the text area starts at 108, 54
// and is 451.28 x 697.89 points.
void TestDocumentPrinter::textStaysInsideTheMargins_data()
{
    QTest::addColumn<PrintMarginSet>("inches");
    QTest::newRow("one inch") << margins(1, 1, 1, 1);
    QTest::newRow("half an inch") << margins(0.5, 0.5, 0.5, 0.5);
    QTest::newRow("each side its own") << margins(1.5, 0.75, 0.5, 1.25);
}

void TestDocumentPrinter::textStaysInsideTheMargins()
{
    QFETCH(PrintMarginSet, inches);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    // 300 paragraphs take several pages, so page 1 ends at a page break that the bottom check can
    // test.
    fillTurkish(document, 300);

    // The returned count must match the pages pdfinfo finds.
    const int printed = printDocument(document, printer, PrintJob{{}, inches, {}, {}});

    QVERIFY(printed > 1);
    QCOMPARE(pdfPageCount(printer.outputFileName()), printed);
    const PdfText text = pdfWords(printer.outputFileName());
    // The margins turned into points: the left side of 1.5 inch lies at 108 pt, and the width is
    // the page width less both side margins.
    const QRectF inside(inches.left * kPoint, inches.top * kPoint,
                        text.pageSize.width() - (inches.left + inches.right) * kPoint,
                        text.pageSize.height() - (inches.top + inches.bottom) * kPoint);
    // Grows the text area by kSlack on all four sides.
    const QRectF allowed = inside.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    const QList<PdfWord> first = text.onPage(1);
    QVERIFY(!first.isEmpty());
    // The bottom edge of the lowest word on page 1, used to check that the page was filled.
    qreal lowest = 0;
    for (const PdfWord& word : first) {
        QVERIFY2(allowed.contains(word.box), qPrintable(QStringLiteral("\"%1\" at %2,%3 - %4,%5")
                                                            .arg(word.text)
                                                            .arg(word.box.left())
                                                            .arg(word.box.top())
                                                            .arg(word.box.right())
                                                            .arg(word.box.bottom())));
        lowest = std::max(lowest, word.box.bottom());
    }
    // pdftotext lists the page's first line first, so the first word must sit at the area's
    // top-left corner.
    QCOMPARE(first.first().text, QStringLiteral("Paragraf"));
    QVERIFY(qAbs(first.first().box.left() - inside.left()) <= kSlack);
    QVERIFY(qAbs(first.first().box.top() - inside.top()) <= kSlack);
    // The page is filled: no room for another line of 11 points under its last one.
    QVERIFY2(inside.bottom() - lowest < 2 * 11.0, qPrintable(QString::number(lowest)));
}

void TestDocumentPrinter::everyLineOnceWithoutTitles()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    // Long enough to cross several page breaks, where lines could be dropped or repeated.
    fillTurkish(document, 300);

    printDocument(document, printer, PrintJob{});

    // No line is lost or repeated at a page break, and the empty titles add no words.
    const QStringList expected = document.toPlainText().split(
        QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Splitting on runs of whitespace gives the same words pdftotext reports, punctuation
    // included, in the same order across all pages.
    QCOMPARE(pdfWords(printer.outputFileName()).texts(), expected);
}

// Descriptions are sized in pixels of a 96-dpi screen; on paper they keep that size in points.
void TestDocumentPrinter::screenSizedTextKeepsItsSizeOnPaper()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixel sizes, not point sizes, as the description text uses.
    font.setPixelSize(16);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("küçük "));
    QTextCharFormat large;
    // The 48-pixel size is set on a char format, so the second word differs only in its size.
    large.setProperty(QTextFormat::FontPixelSize, 48);
    cursor.insertText(QStringLiteral("BÜYÜK"), large);

    printDocument(document, printer, PrintJob{});

    const QList<PdfWord> words = pdfWords(printer.outputFileName()).onPage(1);
    // The space after "küçük" gives no word of its own.
    QCOMPARE(words.size(), 2);
    // A word's box is about as high as its font's size: 16 px are 12 pt, 48 px are 36 pt.
    QVERIFY2(words[0].box.height() > 12 * 0.8 && words[0].box.height() < 12 * 1.5,
             qPrintable(QString::number(words[0].box.height())));
    QVERIFY2(words[1].box.height() > 36 * 0.8 && words[1].box.height() < 36 * 1.5,
             qPrintable(QString::number(words[1].box.height())));
}

void TestDocumentPrinter::indentsKeepTheirInches_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("word");
    // Where the word lies on the screen, in inches: the distance of its left edge from the left
    // margin, or, for a right-aligned paragraph, of its right edge from the right margin.
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<double>("inches");

    // "\fs22" is in half points, that is 11 pt. Indents and tab stops below are in twips, 1440 to
    // the inch.
    const QByteArray head =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\fs22 ";
    // "\li1440" is 1440 twips, one inch from the left margin.
    QTest::newRow("left indent") << head + "\\li1440 Girinti\\par}" << u"Girinti"_qs << false
                                 << 1.0;
    QTest::newRow("first-line indent")
        << head + "\\fi720 Paragraf\\line sonu\\par}" << u"Paragraf"_qs << false << 0.5;
    QTest::newRow("line after a first-line indent")
        << head + "\\fi720 Paragraf\\line sonu\\par}" << u"sonu"_qs << false << 0.0;
    // "\li720\fi-360": the first line starts at 720 - 360 = 360 twips, a quarter inch, and later
    // lines start at 720, half an inch.
    QTest::newRow("hanging indent, first line")
        << head + "\\li720\\fi-360 Ana\\line sonraki\\par}" << u"Ana"_qs << false << 0.25;
    QTest::newRow("hanging indent, next line")
        << head + "\\li720\\fi-360 Ana\\line sonraki\\par}" << u"sonraki"_qs << false << 0.5;
    QTest::newRow("bullet") << head + "\\li720\\fi-360{\\pntext *\\tab}madde\\line devam\\par}"
                            << u"*"_qs << false << 0.25;
    QTest::newRow("bullet's next line")
        << head + "\\li720\\fi-360{\\pntext *\\tab}madde\\line devam\\par}" << u"devam"_qs << false
        << 0.5;
    QTest::newRow("right indent") << head + "\\qr\\ri1080 Yanda\\par}" << u"Yanda"_qs << true
                                  << 0.75;
    // "\tx2880" sets a tab stop at 2880 twips, two inches, where "Sekme" must start.
    QTest::newRow("tab stop") << head + "\\tx2880 A\\tab Sekme\\par}" << u"Sekme"_qs << false
                              << 2.0;
}

// An indent of an inch on the screen is an inch on paper, whatever the printer's resolution.
void TestDocumentPrinter::indentsKeepTheirInches()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, word);
    QFETCH(bool, fromRight);
    QFETCH(double, inches);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    // The RTF goes through the program's own reader, so indents arrive in the document as that
    // reader sets them.
    QVERIFY(RichText::readRtf(document, rtf.toStdString()));

    printDocument(document, printer, PrintJob{});

    const PdfText text = pdfWords(printer.outputFileName());
    // The first word with that text, in reading order.
    const auto found = std::find_if(text.words.begin(), text.words.end(),
                                    [&](const PdfWord& pdfWord) { return pdfWord.text == word; });
    QVERIFY2(found != text.words.end(), qPrintable(text.texts().join(u' ')));
    // The job's margins are an inch on each side.
    const double printed = fromRight ? text.pageSize.width() - kPoint - found->box.right()
                                     : found->box.left() - kPoint;
    // For example, the left-indent row must find "Girinti" at 72 + 72 = 144 pt from the paper's
    // left edge.
    QVERIFY2(qAbs(printed - inches * kPoint) <= kSlack,
             qPrintable(QStringLiteral("%1 pt instead of %2").arg(printed).arg(inches * kPoint)));
}

void TestDocumentPrinter::tablesArePrinted()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    fillTurkish(document, 40);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The table follows the 40 paragraphs, so its words come after the text in the document.
    QTextTable* table = cursor.insertTable(2, 2);
    const QStringList cells{QStringLiteral("elma"), QStringLiteral("apple"), QStringLiteral("ağaç"),
                            QStringLiteral("tree")};
    // Cells are filled row by row: i = 2 gives row 1, column 0, "ağaç".
    for (int i = 0; i < cells.size(); ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells[i]);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Son satır"));

    printDocument(document, printer, PrintJob{});

    // Both lists are sorted before comparing, so only the set of words counts and the order in
    // which pdftotext reads table cells does not.
    QStringList expected = document.toPlainText().split(QRegularExpression(QStringLiteral("\\s+")),
                                                        Qt::SkipEmptyParts);
    QStringList printed = pdfWords(printer.outputFileName()).texts();
    expected.sort();
    printed.sort();
    QCOMPARE(printed, expected);
}

void TestDocumentPrinter::titles_data()
{
    QTest::addColumn<PrintTitle>("header");
    QTest::addColumn<PrintTitle>("footer");
    QTest::addColumn<QString>("word");
    // Where the word's box must lie, in inches: its left or right edge (the other is < 0), its
    // top or bottom edge (the other is < 0), or its centre across when both edges across are < 0.
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");

    // A default PrintTitle, used for the side without a title.
    const PrintTitle none;
    const QString ust = QStringLiteral("ÜST");
    QTest::newRow("header centre")
        << title(0.5, {}, ust, {}) << none << ust << -1.0 << -1.0 << 0.5 << -1.0;
    // Left text starts at the one-inch text margin. vertMargin 0.25 puts its top 18 pt below the
    // paper's top.
    QTest::newRow("header left, a quarter inch down")
        << title(0.25, QStringLiteral("SOL"), {}, {}) << none << QStringLiteral("SOL") << 1.0
        << -1.0 << 0.25 << -1.0;
    QTest::newRow("header right") << title(0.5, {}, {}, QStringLiteral("SAĞ")) << none
                                  << QStringLiteral("SAĞ") << -1.0 << 1.0 << 0.5 << -1.0;
    QTest::newRow("footer centre") << none << title(0.5, {}, QStringLiteral("ALT"), {})
                                   << QStringLiteral("ALT") << -1.0 << -1.0 << -1.0 << 0.5;
    // A footer's vertical margin is measured upward: the word's bottom must lie 0.75 × 72 = 54 pt
    // above the paper's bottom.
    QTest::newRow("footer right, 0.75 inch up")
        << none << title(0.75, {}, {}, QStringLiteral("SAYFA")) << QStringLiteral("SAYFA") << -1.0
        << 1.0 << -1.0 << 0.75;
}

void TestDocumentPrinter::titles()
{
    QFETCH(PrintTitle, header);
    QFETCH(PrintTitle, footer);
    QFETCH(QString, word);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, top);
    QFETCH(double, bottom);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    fillTurkish(document, 100);

    const int printed = printDocument(document, printer, PrintJob{{}, {}, header, footer});

    const PdfText text = pdfWords(printer.outputFileName());
    const QSizeF paper = text.pageSize;
    // Counts the title's word over all pages.
    int found = 0;
    for (const PdfWord& pdfWord : text.words) {
        if (pdfWord.text != word)
            continue;
        ++found;
        const QRectF box = pdfWord.box;
        // Titles lie outside the one-inch text margins.
        QVERIFY(box.bottom() <= kPoint || box.top() >= paper.height() - kPoint);
        // Negative values in the row mean "not checked" for that edge.
        if (left >= 0)
            QVERIFY(qAbs(box.left() - left * kPoint) <= kSlack);
        if (right >= 0)
            QVERIFY(qAbs(paper.width() - box.right() - right * kPoint) <= kSlack);
        // With neither side given, the word must be centred on the paper.
        if (left < 0 && right < 0)
            QVERIFY(qAbs(box.center().x() - paper.width() / 2) <= kSlack);
        if (top >= 0)
            QVERIFY(qAbs(box.top() - top * kPoint) <= kSlack);
        if (bottom >= 0)
            QVERIFY(qAbs(paper.height() - box.bottom() - bottom * kPoint) <= kSlack);
    }
    QVERIFY(printed > 1);
    // A title appears once on each printed page, so one find per page.
    QCOMPARE(found, printed);
}

// The desktop's window text is white under a dark palette; on white paper a title is black.
void TestDocumentPrinter::titleWithoutAColourIsBlackUnderADarkPalette()
{
    // The palette is application-wide; the scope guard puts it back even when a check below
    // returns early.
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    const auto restore = qScopeGuard([&before] { QGuiApplication::setPalette(before); });
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    PrintTitle header = title(0.5, {}, QStringLiteral("BAŞLIK"), {});
    header.fontHeight = -48;

    QCOMPARE(printDocument(document, printer, PrintJob{{}, {}, header, {}}), 1);

    const QString prefix = dir.filePath(QStringLiteral("sayfa"));
    // "-r 72" renders one pixel per point, so the top 72 rows are the top inch. "-singlefile"
    // writes prefix.png without a page number.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), printer.outputFileName(), prefix});
    // An empty document still prints one page, with the title on it.
    const QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // The title lies within the page's top inch, the rest of the page is blank.
    int dark = 0;
    // A pixel counts as dark when its grey level is below 64 of 255.
    for (int y = 0; y < int(kPoint); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 64 ? 1 : 0;
    // White or light title text would leave almost no dark pixels, while a black title gives many.
    QVERIFY2(dark > 50, qPrintable(QString::number(dark)));
}

void TestDocumentPrinter::emptyDocumentPrintsOneEmptyPage()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;

    // An empty document still makes one page, not zero.
    QCOMPARE(printDocument(document, printer, PrintJob{}), 1);
    QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
    // No titles are set, so nothing on the page is text.
    QVERIFY(pdfWords(printer.outputFileName()).words.isEmpty());
}

void TestDocumentPrinter::chosenPagesOnly_data()
{
    QTest::addColumn<QPrinter::PrintRange>("range");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QList<int>>("printed");

    // The document below prints to exactly 4 pages, so each row's expected list names pages of
    // that output.
    QTest::newRow("from 2 to 3") << QPrinter::PageRange << u"2-3"_qs << QList<int>{2, 3};
    QTest::newRow("the first alone") << QPrinter::PageRange << u"1"_qs << QList<int>{1};
    QTest::newRow("the last alone") << QPrinter::PageRange << u"4"_qs << QList<int>{4};
    // A range that runs past the last page prints what exists: pages 3 and 4.
    QTest::newRow("past the end") << QPrinter::PageRange << u"3-9"_qs << QList<int>{3, 4};
    QTest::newRow("two apart") << QPrinter::PageRange << u"1,4"_qs << QList<int>{1, 4};
    // With AllPages the page ranges set on the printer are ignored.
    QTest::newRow("range left over, all chosen")
        << QPrinter::AllPages << u"2-3"_qs << QList<int>{1, 2, 3, 4};
}

// The pages chosen in the print dialog are the pages printed, as the whole text would print them.
void TestDocumentPrinter::chosenPagesOnly()
{
    QFETCH(QPrinter::PrintRange, range);
    QFETCH(QString, pages);
    QFETCH(QList<int>, printed);
    QTemporaryDir dir;
    QTextDocument document;
    // 68 paragraphs, which the first print below must lay out on exactly 4 pages.
    fillTurkish(document, 4 * 17);
    QPrinter whole(QPrinter::HighResolution);
    pdfPrinter(whole, dir);
    // A file of its own, so the second print to out.pdf does not overwrite the reference.
    whole.setOutputFileName(dir.filePath(QStringLiteral("whole.pdf")));
    QCOMPARE(printDocument(document, whole, PrintJob{}), 4);
    const PdfText wholeText = pdfWords(whole.outputFileName());

    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    printer.setPageRanges(QPageRanges::fromString(pages));
    // The range alone does nothing; the print range must say PageRange for it to apply.
    printer.setPrintRange(range);

    // The return value counts only the pages printed, not the pages in the document.
    QCOMPARE(printDocument(document, printer, PrintJob{}), printed.size());
    QCOMPARE(pdfPageCount(printer.outputFileName()), printed.size());
    const PdfText text = pdfWords(printer.outputFileName());
    // Page i + 1 of the partial output must hold the same words as page printed[i] of the whole.
    for (int i = 0; i < printed.size(); ++i) {
        QStringList expected;
        for (const PdfWord& word : wholeText.onPage(printed[i]))
            expected.append(word.text);
        QStringList found;
        for (const PdfWord& word : text.onPage(i + 1))
            found.append(word.text);
        QCOMPARE(found, expected);
    }
}

// Pages chosen beyond the text's end start no job: there is nothing to print.
void TestDocumentPrinter::chosenPagesPastTheEnd()
{
    QTemporaryDir dir;
    QTextDocument document;
    // One paragraph fits on page 1, so pages 2 and 3 do not exist.
    fillTurkish(document, 1);
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    printer.setPageRanges(QPageRanges::fromString(u"2-3"_qs));
    printer.setPrintRange(QPrinter::PageRange);

    QCOMPARE(printDocument(document, printer, PrintJob{}), 0);
    // No page was printed, so the output file was never created.
    QVERIFY(!QFile::exists(printer.outputFileName()));
}

void TestDocumentPrinter::jobName()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    QTextDocument document;
    fillTurkish(document, 1);
    PrintJob job;
    // Non-ASCII letters check that the name survives into the PDF metadata.
    job.name = QStringLiteral("Kavrel sözlük çıktısı");

    printDocument(document, printer, job);

    // The name is set on the printer as well as in the PDF's Title.
    QCOMPARE(printer.docName(), job.name);
    QCOMPARE(pdfTitle(printer.outputFileName()), job.name);
}

void TestDocumentPrinter::printerLayoutComesBack()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir);
    // A layout unlike the job's: landscape, uneven margins and full-page mode.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(0.3, 0.4, 0.5, 0.6), QPageLayout::Inch);
    printer.setFullPage(true);
    // QMarginsF takes left, top, right, bottom, here in inches.
    const QPageLayout before = printer.pageLayout();
    QTextDocument document;
    fillTurkish(document, 1);

    printDocument(document, printer, PrintJob{});

    // Printing must restore the printer's own layout and full-page mode afterwards.
    QCOMPARE(printer.pageLayout(), before);
    QVERIFY(printer.fullPage());
    // The job printed with the job's margins, not the printer's, on the landscape paper.
    const PdfText text = pdfWords(printer.outputFileName());
    QVERIFY(text.pageSize.width() > text.pageSize.height());
    // The job's one-inch margins, not the printer's 0.3 and 0.4 inches, place the first word.
    QVERIFY(qAbs(text.words.first().box.left() - kPoint) <= kSlack);
    QVERIFY(qAbs(text.words.first().box.top() - kPoint) <= kSlack);
}

// A printer from the system is left out: on a machine with printers it might really print.
void TestDocumentPrinter::printerThatCannotStart()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The "missing" folder is never created inside the temporary directory, so the file cannot be
    // opened.
    const QString file = dir.filePath(QStringLiteral("missing/out.pdf"));
    printer.setOutputFileName(file);
    QTextDocument document;
    fillTurkish(document, 1);

    // The failure is expected as a std::runtime_error. Reaching QFAIL means printDocument returned
    // normally.
    try {
        printDocument(document, printer, PrintJob{});
        QFAIL("printing into a missing folder did not fail");
    } catch (const std::runtime_error& error) {
        // The message names the file, quoted, as the user would see it.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot print to the file \"%1\".").arg(file));
    }
}

// Creates the application object the palette and fonts need, then runs each slot. The moc file
// included below is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestDocumentPrinter)
#include "tst_documentprinter.moc"
