/*
 * Tests decodeJpeg, which turns bytes into a QImage and gives a null image for data it cannot
 * decode. The pictures come from the program's resources, from Qt's own JPEG writer, and from
 * broken copies of the banner.
 */
#include "app/JpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

class TestJpegDecoder : public QObject {
    Q_OBJECT
private slots:
    void bannerPictures_data();
    void bannerPictures();
    void decodesWhatItIsGiven();
    void refusesOtherData_data();
    void refusesOtherData();
};

static QByteArray resource(const QString& path)
{
    QFile file(path);
    // A missing resource gives empty bytes, so a wrong path shows up as a null image whose size
    // fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestJpegDecoder::bannerPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("mark") << u":/app/banner-mark.jpg"_qs << QSize(48, 50);
    QTest::newRow("banner") << u":/app/banner.jpg"_qs << QSize(432, 50);
}

void TestJpegDecoder::bannerPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image = decodeJpeg(resource(path));
    QCOMPARE(image.size(), size);
}

void TestJpegDecoder::decodesWhatItIsGiven()
{
    // A picture of two colour halves survives the round trip within JPEG's loss.
    QImage source(64, 32, QImage::Format_RGB32);
    // The left half is one colour and the right half another; the samples at x = 8 and x = 56 lie
    // 24 pixels from the border at 32, away from the smearing at the edge.
    source.fill(QColor(239, 153, 66));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            source.setPixelColor(x, y, QColor(20, 40, 160));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps the loss well under the tolerance checked below.
    QVERIFY(source.save(&buffer, "JPG", 95));

    const QImage image = decodeJpeg(jpeg);
    QCOMPARE(image.size(), source.size());
    for (const QPoint at : {QPoint(8, 16), QPoint(56, 16)}) {
        const QColor expected = source.pixelColor(at);
        const QColor actual = image.pixelColor(at);
        // Each channel may differ from the source by at most 11.
        QVERIFY2(qAbs(expected.red() - actual.red()) < 12 &&
                     qAbs(expected.green() - actual.green()) < 12 &&
                     qAbs(expected.blue() - actual.blue()) < 12,
                 qPrintable(actual.name()));
    }
}

void TestJpegDecoder::refusesOtherData_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray banner = resource(u":/app/banner.jpg"_qs);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bitmap header") << QByteArray("BM").append(100, '\0');
    QTest::newRow("JPEG start only") << QByteArray::fromHex("ffd8ffe0");
    QTest::newRow("cut inside the header") << banner.left(40);
    // Every third byte, from index 2 up to 197, becomes 0xff, which spoils the header markers; the
    // size check keeps short data in range.
    QByteArray damaged = banner;
    for (qsizetype i = 2; i < 200 && i < damaged.size(); i += 3)
        damaged[i] = char(0xff);
    QTest::newRow("damaged header") << damaged;
}

void TestJpegDecoder::refusesOtherData()
{
    QFETCH(QByteArray, data);
    // Every row must give a null image.
    QVERIFY(decodeJpeg(data).isNull());
}

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
