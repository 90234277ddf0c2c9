/*
 * Tests BitmapWriter::write, which turns a QImage into a plain uncompressed bitmap file with a
 * 40-byte header. roundTrip checks each header field and the file length, then decodes the bytes
 * with BitmapReader and with Qt's decoder. The alpha tests check that transparent and half-covered
 * pixels are drawn over a given background, and that white is used when none is given. A null
 * picture must give an empty value, which the reader returns as no picture and no error.
 */
#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"
#include "tests/unit/bitmap/BitmapFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

using namespace Fixture;

namespace {

// A picture whose every pixel differs from its neighbours.
QImage pattern(int width, int height, QImage::Format format)
{
    // The picture is drawn in RGB32 and then converted, so each format row starts from the same
    // colours.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256));
    return image.convertToFormat(format);
}

QImage indexed(int width, int height, const QList<QRgb>& colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x + 2 * y) % colours.size()));
    return image;
}

QImage mono(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.setColorTable({qRgb(10, 20, 30), qRgb(200, 150, 100)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * x + y) % 3 == 0));
    return image;
}

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    // Reads a little-endian field at byte offset `at` of a written file.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

class TestBitmapWriter : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void alphaIsDrawnOverTheBackground_data();
    void alphaIsDrawnOverTheBackground();
    void backgroundIsWhiteUnlessGiven();
    void nullPictureIsNoBytes();
};

void TestBitmapWriter::roundTrip_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("colourCount");

    // Non-indexed formats, grey included, are expected at 24 bits with no colour table.
    QTest::newRow("RGB32") << pattern(7, 5, QImage::Format_RGB32) << 24 << 0;
    QTest::newRow("RGB32, 1x1") << pattern(1, 1, QImage::Format_RGB32) << 24 << 0;
    QTest::newRow("RGB888, every padding") << pattern(5, 3, QImage::Format_RGB888) << 24 << 0;
    QTest::newRow("ARGB32, opaque") << pattern(6, 2, QImage::Format_ARGB32) << 24 << 0;
    QTest::newRow("RGB16") << pattern(4, 4, QImage::Format_RGB16) << 24 << 0;
    QTest::newRow("Grayscale8") << pattern(3, 9, QImage::Format_Grayscale8) << 24 << 0;
    // An 8-bit file whose table holds just the 5 colours, not 256.
    QTest::newRow("Indexed8, 5 colours")
        << indexed(9, 4,
                   {qRgb(1, 2, 3), qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250),
                    qRgb(128, 128, 128)})
        << 8 << 5;
    // 33 one-bit pixels need 5 bytes, padded to 8 per row.
    QTest::newRow("Mono, 33 wide") << mono(33, 3, QImage::Format_Mono) << 1 << 2;
    QTest::newRow("MonoLSB") << mono(10, 2, QImage::Format_MonoLSB) << 1 << 2;
}

void TestBitmapWriter::roundTrip()
{
    QFETCH(QImage, picture);
    QFETCH(int, bitCount);
    QFETCH(int, colourCount);
    const QByteArray file = BitmapWriter::write(picture);

    // A plain bitmap file without the graphic header.
    QVERIFY(file.startsWith("BM"));
    QCOMPARE(qsizetype(u32(file, 2)), file.size());
    // The pixels start right after the 40-byte header and the 4-byte table entries.
    QCOMPARE(u32(file, 10), quint32(14 + 40 + 4 * colourCount));
    QCOMPARE(u32(file, 14), 40u);
    QCOMPARE(qint32(u32(file, 18)), picture.width());
    QCOMPARE(qint32(u32(file, 22)), picture.height());
    QCOMPARE(u16(file, 26), quint16(1));
    QCOMPARE(u16(file, 28), quint16(bitCount));
    // The compression field must be 0, so no masks or run-length coding are written.
    QCOMPARE(u32(file, 30), 0u);
    QCOMPARE(u32(file, 46), quint32(colourCount));
    // Rows round up to a multiple of 4 bytes; for example, 7 pixels at 24 bits give (168 + 31) /
    // 32 * 4 = 24 bytes.
    const qint64 rowLength = (qint64(picture.width()) * bitCount + 31) / 32 * 4;
    QCOMPARE(qint64(u32(file, 34)), rowLength * picture.height());
    // Nothing may follow the last row.
    QCOMPARE(file.size(), 14 + 40 + 4 * colourCount + rowLength * picture.height());

    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(result.picture.size(), picture.size());
    QCOMPARE(coloursOf(result.picture), coloursOf(picture));

    // Qt's own BMP decoder reads the same pixels from it.
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(coloursOf(QImageReader(&buffer, "bmp").read()), coloursOf(picture));
}

void TestBitmapWriter::alphaIsDrawnOverTheBackground_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QList<QRgb>>("expected");

    // A transparent pixel whose colour is black, as pasted pictures have them, a clear one of
    // another colour, an opaque one and one half covered.
    QImage argb(4, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(0, 0, 0, 0));
    argb.setPixel(1, 0, qRgba(200, 100, 50, 0));
    argb.setPixel(2, 0, qRgba(10, 20, 30, 255));
    argb.setPixel(3, 0, qRgba(255, 0, 0, 128));
    const QColor grey(240, 240, 240);
    // A red pixel at alpha 128 over grey 240 gives 255 * 128 / 255 + 240 * 127 / 255, about 248
    // for red and 120 for green and blue. Transparent pixels become the background whatever colour
    // they carry.
    QTest::newRow("ARGB32 over grey")
        << argb << grey
        << QList<QRgb>{grey.rgb(), grey.rgb(), qRgb(10, 20, 30), qRgb(248, 120, 120)};
    QTest::newRow("ARGB32 over white") << argb << QColor(Qt::white)
                                       << QList<QRgb>{qRgb(255, 255, 255), qRgb(255, 255, 255),
                                                      qRgb(10, 20, 30), qRgb(255, 127, 127)};
    // Premultiplied input must give the same colours as the straight-alpha picture.
    QTest::newRow("premultiplied")
        << argb.convertToFormat(QImage::Format_ARGB32_Premultiplied) << grey
        << QList<QRgb>{grey.rgb(), grey.rgb(), qRgb(10, 20, 30), qRgb(248, 120, 120)};
    QImage table(3, 1, QImage::Format_Indexed8);
    table.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgba(0, 0, 255, 128)});
    for (int x = 0; x < 3; ++x)
        table.setPixel(x, 0, uint(x));
    // Table entries are blended like pixels: blue at alpha 128 over grey gives (120, 120, 248).
    QTest::newRow("colour table with a transparent colour")
        << table << grey << QList<QRgb>{grey.rgb(), qRgb(255, 0, 0), qRgb(120, 120, 248)};
}

// A bitmap holds no transparency: what is written looks like the picture shown on the
// background.
void TestBitmapWriter::alphaIsDrawnOverTheBackground()
{
    QFETCH(QImage, picture);
    QFETCH(QColor, background);
    QFETCH(QList<QRgb>, expected);

    const BitmapReadResult result = BitmapReader::read(BitmapWriter::write(picture, background));

    QVERIFY2(!result.failed(), qPrintable(result.error));
    // The read picture must be opaque, so its pixels compare directly.
    QCOMPARE(result.picture.hasAlphaChannel(), false);
    const QList<QRgb> written = coloursOf(result.picture);
    QCOMPARE(written.size(), expected.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        // A half-covered pixel may round either way.
        const QRgb a = written[i];
        const QRgb b = expected[i];
        QVERIFY2(qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
                     qAbs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == 255,
                 qPrintable(QStringLiteral("pixel %1 is %2, not %3")
                                .arg(i)
                                .arg(a, 8, 16, QChar(u'0'))
                                .arg(b, 8, 16, QChar(u'0'))));
    }
}

void TestBitmapWriter::backgroundIsWhiteUnlessGiven()
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    // One fully transparent pixel, written with no background given.
    picture.fill(Qt::transparent);
    const BitmapReadResult result = BitmapReader::read(BitmapWriter::write(picture));
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(coloursOf(result.picture), QList<QRgb>{qRgb(255, 255, 255)});
}

void TestBitmapWriter::nullPictureIsNoBytes()
{
    const QByteArray file = BitmapWriter::write(QImage());
    // A null picture yields no bytes at all, not even a file header.
    QVERIFY(file.isEmpty());
    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY(!result.failed());
    QVERIFY(result.picture.isNull());
}

QTEST_GUILESS_MAIN(TestBitmapWriter)
#include "tst_bitmapwriter.moc"
