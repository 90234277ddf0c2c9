#include "tests/unit/bitmap/BitmapFixtures.h"
#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

using namespace Fixture;

namespace {

// A picture whose every pixel differs from its neighbours.
QImage pattern(int width, int height, QImage::Format format)
{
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
    void alphaIsDropped();
    void nullPictureIsNoBytes();
};

void TestBitmapWriter::roundTrip_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("colourCount");

    QTest::newRow("RGB32") << pattern(7, 5, QImage::Format_RGB32) << 24 << 0;
    QTest::newRow("RGB32, 1x1") << pattern(1, 1, QImage::Format_RGB32) << 24 << 0;
    QTest::newRow("RGB888, every padding") << pattern(5, 3, QImage::Format_RGB888) << 24 << 0;
    QTest::newRow("ARGB32, opaque") << pattern(6, 2, QImage::Format_ARGB32) << 24 << 0;
    QTest::newRow("RGB16") << pattern(4, 4, QImage::Format_RGB16) << 24 << 0;
    QTest::newRow("Grayscale8") << pattern(3, 9, QImage::Format_Grayscale8) << 24 << 0;
    QTest::newRow("Indexed8, 5 colours")
        << indexed(9, 4,
                   {qRgb(1, 2, 3), qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250),
                    qRgb(128, 128, 128)})
        << 8 << 5;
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
    QCOMPARE(u32(file, 10), quint32(14 + 40 + 4 * colourCount));
    QCOMPARE(u32(file, 14), 40u);
    QCOMPARE(qint32(u32(file, 18)), picture.width());
    QCOMPARE(qint32(u32(file, 22)), picture.height());
    QCOMPARE(u16(file, 26), quint16(1));
    QCOMPARE(u16(file, 28), quint16(bitCount));
    QCOMPARE(u32(file, 30), 0u);
    QCOMPARE(u32(file, 46), quint32(colourCount));
    const qint64 rowLength = (qint64(picture.width()) * bitCount + 31) / 32 * 4;
    QCOMPARE(qint64(u32(file, 34)), rowLength * picture.height());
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

void TestBitmapWriter::alphaIsDropped()
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 100, 50, 0));
    picture.setPixel(1, 0, qRgba(10, 20, 30, 255));
    const BitmapReadResult result = BitmapReader::read(BitmapWriter::write(picture));
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(result.picture.hasAlphaChannel(), false);
    QCOMPARE(coloursOf(result.picture), (QList<QRgb>{qRgb(200, 100, 50), qRgb(10, 20, 30)}));
}

void TestBitmapWriter::nullPictureIsNoBytes()
{
    const QByteArray file = BitmapWriter::write(QImage());
    QVERIFY(file.isEmpty());
    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY(!result.failed());
    QVERIFY(result.picture.isNull());
}

QTEST_GUILESS_MAIN(TestBitmapWriter)
#include "tst_bitmapwriter.moc"
