#include "widgets/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>

namespace {

const QString turkish = QStringLiteral("İSTANBUL İĞNE TÜRKÇE - İNGİLİZCE");
// A pixel this dark or darker is ink.
constexpr int inkGray = 160;

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A line of text drawn black on white, with the left edge of each character.
struct DrawnLine {
    QImage image;
    QList<int> left;

    bool ink(int x, int y) const { return qGray(image.pixel(x, y)) <= inkGray; }
    bool inkInColumn(int x, int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y) {
            if (ink(x, y))
                return true;
        }
        return false;
    }
    // The topmost row with ink between two columns; the image's height when there is none.
    int inkTop(int from, int to) const
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = from; x < to; ++x) {
                if (ink(x, y))
                    return y;
            }
        }
        return image.height();
    }
};

DrawnLine draw(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    DrawnLine drawn{
        QImage(int(line.naturalTextWidth()) + 8, int(line.height()) + 8, QImage::Format_RGB32), {}};
    drawn.image.fill(Qt::white);
    {
        QPainter painter(&drawn.image);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(4, 4));
    }
    for (int i = 0; i <= text.size(); ++i)
        drawn.left.append(4 + int(line.cursorToX(i)));
    return drawn;
}

// The rows of the middle third of the capitals, where an I is its stem alone.
struct Band {
    int top;
    int bottom;
};

Band middleOfCapitals(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int baseline = 4 + metrics.ascent();
    return {baseline - int(metrics.capHeight() * 2 / 3), baseline - int(metrics.capHeight() / 3)};
}

// The stem of the capital I (dotted or not) at a position, found in a band of rows: its first
// and last column of ink, and the blank columns up to the next letter's ink.
struct Stem {
    int first = -1;
    int last = -1;
    int gapAfter = -1;
};

Stem stemAt(const DrawnLine& line, int position, Band band)
{
    // The column of ink nearest the middle of the character's cell.
    const int from = line.left.at(position);
    const int to = line.left.at(position + 1);
    int x = -1;
    for (int offset = 0; x < 0 && offset <= (to - from) / 2; ++offset) {
        for (const int column : {(from + to) / 2 - offset, (from + to) / 2 + offset}) {
            if (x < 0 && line.inkInColumn(column, band.top, band.bottom))
                x = column;
        }
    }
    Stem stem;
    if (x < 0)
        return stem;
    stem.first = x;
    while (stem.first > 0 && line.inkInColumn(stem.first - 1, band.top, band.bottom))
        --stem.first;
    while (x < line.image.width() && line.inkInColumn(x, band.top, band.bottom))
        ++x;
    stem.last = x - 1;
    while (x < line.image.width() && !line.inkInColumn(x, band.top, band.bottom))
        ++x;
    stem.gapAfter = x - stem.last - 1;
    return stem;
}

// How much ink a row holds across a stem: the darkness of its pixels, a black pixel counting 1.
double inkAcross(const DrawnLine& line, const Stem& stem, int y)
{
    double ink = 0;
    for (int x = stem.first - 1; x <= stem.last + 1; ++x)
        ink += (255 - qGray(line.image.pixel(x, y))) / 255.0;
    return ink;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void capitalDottedI_data();
    void capitalDottedI();
    void boldStemsAreThicker_data();
    void boldStemsAreThicker();
};

void TestFonts::initTestCase()
{
    ensureTahoma();
    QCOMPARE(QFontInfo(tahoma(11, false)).family(), tahomaStandIn);
}

void TestFonts::capitalDottedI_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("8 point") << 11 << false;
    QTest::newRow("8 point bold") << 11 << true;
    QTest::newRow("10 point") << 13 << false;
    QTest::newRow("10 point bold") << 13 << true;
}

// Every İ has its dot above the top of an I, and no more room after it than an I has in the
// same place of the same text written with I.
void TestFonts::capitalDottedI()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QFont font = tahoma(pixelSize, bold);
    const DrawnLine dotted = draw(turkish, font);
    const DrawnLine plain = draw(QString(turkish).replace(u'İ', u'I'), font);
    const Band band = middleOfCapitals(font);

    int dottedIs = 0;
    for (int i = 0; i < turkish.size(); ++i) {
        if (turkish.at(i) != u'İ')
            continue;
        ++dottedIs;
        const Stem withDot = stemAt(dotted, i, band);
        const Stem withoutDot = stemAt(plain, i, band);
        QVERIFY2(withDot.first >= 0 && withoutDot.first >= 0, qPrintable(QString::number(i)));
        const int top = plain.inkTop(withoutDot.first, withoutDot.last + 1);
        QVERIFY2(dotted.inkTop(withDot.first, withDot.last + 1) < top,
                 qPrintable(QStringLiteral("no dot on the İ at %1").arg(i)));
        QVERIFY2(withDot.gapAfter <= withoutDot.gapAfter,
                 qPrintable(QStringLiteral("after the İ at %1: %2 blank columns, after I: %3")
                                .arg(i)
                                .arg(withDot.gapAfter)
                                .arg(withoutDot.gapAfter)));
    }
    QCOMPARE(dottedIs, 5);
}

void TestFonts::boldStemsAreThicker_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("8 point") << 11;
    QTest::newRow("10 point") << 13;
}

// The stem of an I holds at least a third more ink across in bold than in the regular face.
void TestFonts::boldStemsAreThicker()
{
    QFETCH(int, pixelSize);
    const auto stemInk = [pixelSize](bool bold) {
        const QFont font = tahoma(pixelSize, bold);
        const DrawnLine line = draw(QStringLiteral("I"), font);
        const Band band = middleOfCapitals(font);
        return inkAcross(line, stemAt(line, 0, band), (band.top + band.bottom) / 2);
    };
    const double regular = stemInk(false);
    const double bold = stemInk(true);
    QVERIFY2(regular > 0.5, qPrintable(QString::number(regular)));
    QVERIFY2(bold >= regular * 4 / 3,
             qPrintable(QStringLiteral("regular %1, bold %2").arg(regular).arg(bold)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
