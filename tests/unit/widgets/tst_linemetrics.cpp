/*
 * Checks LineMetrics, which turns a font's Windows ascent and descent, read from its OS/2 table,
 * into whole pixels, and drawTextLine, which draws one line of text inside a rectangle. Synthetic
 * tables test the arithmetic and its failures, the real face tests the numbers a font yields, and
 * rendered images compare drawTextLine against plain drawText. initTestCase runs first and checks
 * that a Tahoma request resolves to tahomaStandIn, which every expected pixel value here assumes.
 */
#include "widgets/Fonts.h"
#include "widgets/LineMetrics.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <functional>

namespace {

// An OS/2 table long enough to hold the Windows ascent and descent.
QByteArray os2Table(int winAscent, int winDescent, int size = 96)
{
    QByteArray table(size, '\0');
    // A table shorter than 78 bytes stays all zero, so fromOs2Table can be tested on a table
    // missing the fields.
    if (size >= 78) {
        // Each value is stored big-endian in two bytes: ascent in bytes 74 and 75, descent in 76
        // and 77.
        table[74] = char(winAscent >> 8);
        table[75] = char(winAscent & 0xff);
        table[76] = char(winDescent >> 8);
        table[77] = char(winDescent & 0xff);
    }
    return table;
}

QFont tahoma(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

class TestLineMetrics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void scaledFromTheTable_data();
    void scaledFromTheTable();
    void tahomaAsWindowsMeasuresIt_data();
    void tahomaAsWindowsMeasuresIt();
    void lineDrawnOnItsBaselineAndClipped();
};

void TestLineMetrics::initTestCase()
{
    ensureTahoma();
    QCOMPARE(QFontInfo(tahoma(11)).family(), tahomaStandIn);
}

void TestLineMetrics::scaledFromTheTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("unitsPerEm");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("descent");
    // Tahoma: 2049 and 423 units of 2048.
    QTest::newRow("Tahoma at 11 px") << os2Table(2049, 423) << 2048 << 11.0 << true << 11 << 2;
    // Each value is scaled by pixelSize / unitsPerEm and rounded: 2049 × 13 / 2048 ≈ 13.01 gives
    // 13, and 423 × 13 / 2048 ≈ 2.69 gives 3; at 11 px the descent is 2.27, so 2.
    QTest::newRow("Tahoma at 13 px") << os2Table(2049, 423) << 2048 << 13.0 << true << 13 << 3;
    QTest::newRow("Tahoma at 16 px") << os2Table(2049, 423) << 2048 << 16.0 << true << 16 << 3;
    // 1050 × 10 / 1000 = 10.5 and 250 × 10 / 1000 = 2.5 both round up, to 11 and 3.
    QTest::newRow("1000 units, halves round up")
        << os2Table(1050, 250) << 1000 << 10.0 << true << 11 << 3;
    // The fields must be read unsigned: 0xffff × 16 / 0x10000 ≈ 15.9998 gives 16, and 0x8000 gives
    // exactly 8, where a signed read would be negative.
    QTest::newRow("largest unsigned values")
        << os2Table(0xffff, 0x8000) << 0x10000 << 16.0 << true << 16 << 8;
    // A 77-byte table or zero units per em must yield no metrics rather than zeros or a division
    // by zero.
    QTest::newRow("table too short") << os2Table(2049, 423, 77) << 2048 << 11.0 << false << 0 << 0;
    QTest::newRow("no units per em") << os2Table(2049, 423) << 0 << 11.0 << false << 0 << 0;
}

void TestLineMetrics::scaledFromTheTable()
{
    QFETCH(QByteArray, table);
    QFETCH(int, unitsPerEm);
    QFETCH(double, pixelSize);
    QFETCH(bool, valid);
    const auto metrics = LineMetrics::fromOs2Table(table, unitsPerEm, pixelSize);
    QCOMPARE(metrics.has_value(), valid);
    if (valid) {
        QTEST(metrics->ascent, "ascent");
        QTEST(metrics->descent, "descent");
    }
}

void TestLineMetrics::tahomaAsWindowsMeasuresIt_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("height");
    // The face standing for Tahoma: 1901 and 483 units of 2048.
    QTest::newRow("8 point") << 11 << false << 10 << 13;
    // Bold is expected to give the same numbers as regular: 1901 × 11 / 2048 ≈ 10.2 gives 10, 483
    // × 11 / 2048 ≈ 2.6 gives 3, so a height of 13.
    QTest::newRow("8 point bold") << 11 << true << 10 << 13;
    // 1901 × 13 / 2048 ≈ 12.07 gives 12 and 483 × 13 / 2048 ≈ 3.07 gives 3, a height of 15.
    QTest::newRow("10 point") << 13 << false << 12 << 15;
}

void TestLineMetrics::tahomaAsWindowsMeasuresIt()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const LineMetrics metrics = LineMetrics::of(tahoma(pixelSize, bold));
    QTEST(metrics.ascent, "ascent");
    QTEST(metrics.height(), "height");
}

// Every mark of the accented capitals lands inside a rectangle one line high: the line looks
// exactly as the same text drawn on the same baseline with nothing to cut it off. A shorter
// rectangle cuts the text at its edges.
void TestLineMetrics::lineDrawnOnItsBaselineAndClipped()
{
    const QString text = QStringLiteral("ÜLKE İSTANBUL ÖĞRETMEN ÇAĞ ŞİŞ Âdem & gölge");
    const QFont font = tahoma(11);
    const LineMetrics metrics = LineMetrics::of(font);
    const auto draw = [&font](const std::function<void(QPainter&)>& paint) {
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            paint(painter);
        }
        return image;
    };
    // The two images are equal only if drawTextLine puts the baseline at the rectangle's top plus
    // the ascent, 10 + ascent here.
    const QImage line = draw([&](QPainter& painter) {
        drawTextLine(painter, QRect(0, 10, 400, metrics.height()), text, metrics);
    });
    const QImage unclipped =
        draw([&](QPainter& painter) { painter.drawText(QPoint(0, 10 + metrics.ascent), text); });
    QCOMPARE(line, unclipped);

    // A rectangle five pixels high, starting below the line's top, forces clipping at both edges
    // and at x = 100.
    const QImage cut = draw(
        [&](QPainter& painter) { drawTextLine(painter, QRect(0, 14, 100, 5), text, metrics); });
    int inkInside = 0;
    for (int y = 0; y < cut.height(); ++y) {
        for (int x = 0; x < cut.width(); ++x) {
            const bool inside = y >= 14 && y < 19 && x < 100;
            if (!inside)
                QCOMPARE(cut.pixel(x, y), unclipped.pixel(0, 0));
            else if (cut.pixel(x, y) == unclipped.pixel(x, y) && qGray(unclipped.pixel(x, y)) < 160)
                ++inkInside;
        }
    }
    QVERIFY(inkInside > 20);
}

QTEST_MAIN(TestLineMetrics)
#include "tst_linemetrics.moc"
