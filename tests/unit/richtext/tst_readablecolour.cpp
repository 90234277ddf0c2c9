/*
 * Tests contrastRatio against known ratios, and readableColour against cases whose colour must
 * move lighter, darker or not at all. The Move column gives the direction each row's colour should
 * shift in HSL lightness. After a move, stepBack undoes a small part of it to check that the
 * result is the least change that reaches the required contrast. ReadableContrast and MarkContrast
 * are the two thresholds passed as least.
 */
#include "richtext/ReadableColour.h"

#include <QtTest>

using namespace RichText;

namespace {

// The shift a row expects; it is registered below with Q_DECLARE_METATYPE so it can serve as a
// QtTest column.
enum class Move { None, Lighter, Darker };

// The colour a lightness step of 2/255 back toward the colour it came from.
QColor stepBack(const QColor& moved, Move move)
{
    const QColor hsl = moved.toHsl();
    // 2/255 is two steps on an 8-bit lightness scale, and the sign opposes the move, so a
    // lightened colour is darkened back.
    const double step = (move == Move::Lighter ? -2.0 : 2.0) / 255;
    // Hue and saturation are kept and lightness is clamped to 0..1, so a colour already at an end
    // stays there.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                            std::clamp(hsl.lightnessF() + step, 0.0, 1.0));
}

} // namespace

// Lets Move be held in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Move)

class TestReadableColour : public QObject {
    Q_OBJECT
private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableColour_data();
    void readableColour();
};

void TestReadableColour::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    // The rows assume a symmetric ratio running from 1 for equal colours to 21 for black and
    // white.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same colour") << QColor(0x12, 0x80, 0xa0) << QColor(0x12, 0x80, 0xa0) << 1.0;
    QTest::newRow("grey 118 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("navy on dark grey") << QColor(0, 0, 0x80) << QColor(0x32, 0x32, 0x32) << 1.25;
    QTest::newRow("pure red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
}

void TestReadableColour::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // The ratio is compared within 0.01, since the expected values are rounded to two decimals;
    // the message prints the actual ratio.
    QVERIFY2(qAbs(RichText::contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(RichText::contrastRatio(first, second))));
}

void TestReadableColour::readableColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<Move>("move");
    QTest::addColumn<double>("least");
    const QColor dark(0x32, 0x32, 0x32);
    QTest::newRow("navy on dark grey")
        << QColor(0, 0, 0x80) << dark << Move::Lighter << ReadableContrast;
    QTest::newRow("black on dark grey")
        << QColor(Qt::black) << dark << Move::Lighter << ReadableContrast;
    QTest::newRow("dark red on black")
        << QColor(0x80, 0, 0) << QColor(Qt::black) << Move::Lighter << ReadableContrast;
    // White on white and yellow on white can only get darker.
    QTest::newRow("white on white")
        << QColor(Qt::white) << QColor(Qt::white) << Move::Darker << ReadableContrast;
    QTest::newRow("yellow on white")
        << QColor(Qt::yellow) << QColor(Qt::white) << Move::Darker << ReadableContrast;
    // Against mid grey only black's side reaches the contrast.
    QTest::newRow("mid grey on mid grey")
        << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << Move::Darker << ReadableContrast;
    QTest::newRow("navy on white, kept")
        << QColor(0, 0, 0x80) << QColor(Qt::white) << Move::None << ReadableContrast;
    // fromRgba64 holds 16-bit channels, and a kept colour must come back with those channels
    // unrounded.
    QTest::newRow("finer than 8 bits, kept") << QColor::fromRgba64(0x1234, 0x2345, 0x3456)
                                             << QColor(Qt::white) << Move::None << ReadableContrast;
    QTest::newRow("light blue on dark, kept")
        << QColor(0x99, 0x99, 0xff) << dark << Move::None << ReadableContrast;
    // A mark's lesser contrast keeps white on a mid blue highlight, which text would not.
    const QColor highlight(0x30, 0x8c, 0xc6);
    QTest::newRow("white mark on the highlight, kept")
        << QColor(Qt::white) << highlight << Move::None << MarkContrast;
    QTest::newRow("white text on the highlight")
        << QColor(Qt::white) << highlight << Move::Darker << ReadableContrast;
}

void TestReadableColour::readableColour()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(Move, move);
    QFETCH(double, least);
    const QColor readable = RichText::readableColour(colour, background, least);
    // Whatever the move, the result must reach least against the background.
    QVERIFY2(RichText::contrastRatio(readable, background) >= least, qPrintable(readable.name()));
    if (move == Move::None) {
        // The very colour: its colour model and its channels.
        QCOMPARE(readable, colour);
        QCOMPARE(readable.rgba64(), colour.rgba64());
        return;
    }
    const QColor before = colour.toHsl();
    const QColor after = readable.toHsl();
    // Lightness must have moved in the row's direction.
    QVERIFY2(move == Move::Lighter ? after.lightnessF() > before.lightnessF()
                                   : after.lightnessF() < before.lightnessF(),
             qPrintable(readable.name()));
    // Hue must stay; a grey must stay grey, and any other saturation may fall by at most 3 on the
    // 0..255 scale.
    QCOMPARE(after.hslHue(), before.hslHue());
    if (before.hslSaturation() == 0)
        QCOMPARE(after.hslSaturation(), 0);
    else
        QVERIFY2(after.hslSaturation() >= before.hslSaturation() - 3, qPrintable(readable.name()));
    // The least change: a little less of it no longer reads.
    QVERIFY2(RichText::contrastRatio(stepBack(readable, move), background) < least,
             qPrintable(readable.name()));
}

QTEST_MAIN(TestReadableColour)
#include "tst_readablecolour.moc"
