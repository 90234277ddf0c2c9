#include "view/print/PrintLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(PrintMarginSet)
Q_DECLARE_METATYPE(PrinterGeometry)

namespace {

PrintMarginSet margins(double left, double top, double right, double bottom)
{
    PrintMarginSet set;
    set.left = left;
    set.top = top;
    set.right = right;
    set.bottom = bottom;
    return set;
}

PrinterGeometry printer(int dpiX, int dpiY, QSize physical, QPoint offset = {})
{
    return PrinterGeometry{dpiX, dpiY, physical, offset};
}

// Pages written as "first:count" pairs, so a failure shows the whole split.
QString pagesText(const QList<PageRange>& pages)
{
    QStringList parts;
    for (const PageRange& page : pages)
        parts << QStringLiteral("%1:%2").arg(page.first).arg(page.count);
    return parts.join(QLatin1Char(' '));
}

// Lines stacked without gaps, each of the given height.
QList<LineBox> stacked(const QList<qreal>& heights)
{
    QList<LineBox> lines;
    qreal top = 0;
    for (qreal height : heights) {
        lines.append({top, height});
        top += height;
    }
    return lines;
}

} // namespace

class TestPrintLayout : public QObject {
    Q_OBJECT
private slots:
    void pageRect_data();
    void pageRect();
    void deviceRect_data();
    void deviceRect();
    void pagination_data();
    void pagination();
    void manyPages();
    void thousandths_data();
    void thousandths();
    void inchesFromThousandths();
};

void TestPrintLayout::pageRect_data()
{
    QTest::addColumn<PrintMarginSet>("inches");
    QTest::addColumn<PrinterGeometry>("geometry");
    QTest::addColumn<QRect>("expected");

    // Letter is 8.5 × 11 inches: 12240 × 15840 twips at any resolution.
    const PrintMarginSet inch = margins(1, 1, 1, 1);
    const QRect letterInch(1440, 1440, 9360, 12960);
    QTest::newRow("Letter 300 dpi") << inch << printer(300, 300, {2550, 3300}) << letterInch;
    QTest::newRow("Letter 600 dpi") << inch << printer(600, 600, {5100, 6600}) << letterInch;
    QTest::newRow("Letter 1200 dpi") << inch << printer(1200, 1200, {10200, 13200}) << letterInch;
    // An offset of 1/8 and 1/4 inch moves the text up and left by 180 and 360 twips.
    QTest::newRow("Letter 600 dpi, offset")
        << inch << printer(600, 600, {5100, 6600}, {75, 150}) << QRect(1260, 1080, 9360, 12960);

    // A4 in Qt's pixel sizes: its height in twips is not a whole number of pixels.
    QTest::newRow("A4 300 dpi") << inch << printer(300, 300, {2480, 3508})
                                << QRect(1440, 1440, 9024, 13958);
    QTest::newRow("A4 600 dpi") << inch << printer(600, 600, {4961, 7016})
                                << QRect(1440, 1440, 9026, 13958);
    QTest::newRow("A4 1200 dpi") << inch << printer(1200, 1200, {9921, 14031})
                                 << QRect(1440, 1440, 9025, 13957);
    QTest::newRow("A4 300 dpi, offset")
        << inch << printer(300, 300, {2480, 3508}, {50, 50}) << QRect(1200, 1200, 9024, 13958);

    // Margins inside the unprintable strip: the near edges stop at 0 and the far edges at the
    // printable extent, 12240 - 720 across and 15840 - 720 down.
    QTest::newRow("margins below the offset")
        << margins(0.1, 0.1, 0.1, 0.1) << printer(600, 600, {5100, 6600}, {150, 150})
        << QRect(0, 0, 11520, 15120);
    // Margins that overlap: right stays at left, bottom at top.
    QTest::newRow("margins wider than the paper")
        << margins(6, 10, 6, 10) << printer(300, 300, {2550, 3300}) << QRect(8640, 14400, 0, 0);
    // Margins beyond the paper: every edge stops at the printable extent.
    QTest::newRow("margins beyond the paper")
        << margins(10, 20, 0, 0) << printer(600, 600, {5100, 6600}, {150, 150})
        << QRect(11520, 15120, 0, 0);

    // Each axis with its own resolution: a 60-pixel offset across and 30 down are both 0.1 inch.
    QTest::newRow("600 × 300 dpi")
        << inch << printer(600, 300, {5100, 3300}, {60, 30}) << QRect(1296, 1296, 9360, 12960);
    // Across 120 pixels at 1200 dpi are 0.1 inch, down at 600 dpi 0.2 inch.
    QTest::newRow("1200 × 600 dpi, uneven margins")
        << margins(0.5, 0.75, 1.25, 2) << printer(1200, 600, {10200, 6600}, {120, 120})
        << QRect(576, 792, 9720, 11880);
}

void TestPrintLayout::pageRect()
{
    QFETCH(PrintMarginSet, inches);
    QFETCH(PrinterGeometry, geometry);
    QFETCH(QRect, expected);
    QCOMPARE(pageRectTwips(inches, geometry), expected);
}

void TestPrintLayout::deviceRect_data()
{
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1200 dpi") << QRect(1440, 1440, 9360, 12960) << 1200 << 1200
                              << QRect(1200, 1200, 7800, 10800);
    QTest::newRow("600 × 300 dpi")
        << QRect(1440, 1440, 9360, 12960) << 600 << 300 << QRect(600, 300, 3900, 2700);
    // The far edge is rounded on its own, not the width: 1441 + 9 twips end at 5.2 pixels.
    QTest::newRow("rounded edges") << QRect(1441, 0, 9, 1) << 720 << 720 << QRect(721, 0, 4, 1);
}

void TestPrintLayout::deviceRect()
{
    QFETCH(QRect, twips);
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(QRect, expected);
    QCOMPARE(twipsToDevice(twips, dpiX, dpiY), expected);
}

void TestPrintLayout::pagination_data()
{
    QTest::addColumn<QList<LineBox>>("lines");
    QTest::addColumn<qreal>("pageHeight");
    QTest::addColumn<QString>("pages");

    QTest::newRow("exact fit") << stacked({10, 10, 10, 10, 10, 10}) << 30.0 << "0:3 3:3";
    QTest::newRow("just short of a fit")
        << stacked({10, 10, 10, 10, 10, 10}) << 29.9 << "0:2 2:2 4:2";
    QTest::newRow("last page partly filled") << stacked({10, 10, 10, 10}) << 30.0 << "0:3 3:1";
    QTest::newRow("one line as high as the page") << stacked({30}) << 30.0 << "0:1";
    QTest::newRow("lines of different heights") << stacked({10, 20, 10, 5}) << 30.0 << "0:2 2:2";
    // Paragraph spacing between lines counts: the second line ends exactly at the page's end.
    QTest::newRow("gaps between lines")
        << QList<LineBox>{{0, 10}, {15, 10}, {30, 10}} << 25.0 << "0:2 2:1";
    // The first page starts at the first line, wherever the text begins.
    QTest::newRow("text starting lower") << QList<LineBox>{{100, 10}, {110, 10}} << 20.0 << "0:2";
    // The text is used up on the first page, and that page is always printed.
    QTest::newRow("empty text") << QList<LineBox>{} << 30.0 << "0:0";
    // No progress on the first page: it stays empty and nothing is printed after it.
    QTest::newRow("first line taller than the page") << stacked({50, 10}) << 30.0 << "0:0";
    // No progress on a later page: printing ends with the lines before it.
    QTest::newRow("later line taller than the page") << stacked({10, 10, 50, 10}) << 30.0 << "0:2";
    QTest::newRow("page of no height") << stacked({10}) << 0.0 << "0:0";
}

void TestPrintLayout::pagination()
{
    QFETCH(QList<LineBox>, lines);
    QFETCH(qreal, pageHeight);
    QFETCH(QString, pages);
    QCOMPARE(pagesText(paginate(lines, pageHeight)), pages);
}

void TestPrintLayout::manyPages()
{
    // 1000 lines of 12 on pages of 100: 8 lines a page, 125 pages, each line once.
    const QList<LineBox> lines = stacked(QList<qreal>(1000, 12));
    const QList<PageRange> pages = paginate(lines, 100);
    QCOMPARE(pages.size(), 125);
    int next = 0;
    for (const PageRange& page : pages) {
        QCOMPARE(page.first, next);
        QCOMPARE(page.count, 8);
        next += page.count;
    }
    QCOMPARE(next, 1000);
}

void TestPrintLayout::thousandths_data()
{
    QTest::addColumn<PrintMarginSet>("inches");
    QTest::addColumn<QMargins>("expected");
    QTest::newRow("defaults") << margins(1, 1, 1, 1) << QMargins(1000, 1000, 1000, 1000);
    QTest::newRow("each side its own")
        << margins(0.25, 0.5, 0.75, 1.5) << QMargins(250, 500, 750, 1500);
    QTest::newRow("rounded to nearest")
        << margins(0.3333, 0.6667, 0.0004, 0.0006) << QMargins(333, 667, 0, 1);
    QTest::newRow("zero") << margins(0, 0, 0, 0) << QMargins(0, 0, 0, 0);
}

void TestPrintLayout::thousandths()
{
    QFETCH(PrintMarginSet, inches);
    QFETCH(QMargins, expected);
    QCOMPARE(marginsToThousandths(inches), expected);
}

void TestPrintLayout::inchesFromThousandths()
{
    const PrintMarginSet inches = marginsFromThousandths(QMargins(250, 500, 1250, 2001));
    QCOMPARE(inches.left, 0.25);
    QCOMPARE(inches.top, 0.5);
    QCOMPARE(inches.right, 1.25);
    QCOMPARE(inches.bottom, 2.001);
    QCOMPARE(marginsToThousandths(inches), QMargins(250, 500, 1250, 2001));
}

QTEST_APPLESS_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
