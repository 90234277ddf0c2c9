/*
 * Tests resourceImage, which reads a picture from a path in the format it is given. PNG and BMP
 * must be read without loading any image plug-in, JPEG only through Qt's JPEG plug-in, and the
 * result must match QImage's own reading. A format other than the one named is not read, and
 * broken JPEG data gives a null image. Which plug-ins are loaded is read from the process's memory
 * map, so the order matters: Qt Test runs the slots in the order they are declared, and the first
 * check must find no plug-in.
 */
#include "app/ResourceImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestResourceImage : public QObject {
    Q_OBJECT
private slots:
    void loadsNoImagePlugin();
    void loadsOnlyTheJpegPlugin();
    void readsLikeQtsOwnReader_data();
    void readsLikeQtsOwnReader();
    void bannerSizes_data();
    void bannerSizes();
    void refusesAnotherFormat();
    void brokenJpegIsNull_data();
    void brokenJpegIsNull();
};

namespace {

// A resource path and the format name passed to resourceImage.
struct Picture {
    const char* path;
    const char* format;
};

// The program's own pictures in formats that Qt reads without a plug-in.
constexpr Picture kBuiltInPictures[] = {
    {":/app/imlMain.png", "png"},
    {":/app/magnifier.bmp", "bmp"},
    {":/app/icon/16.png", "png"},
    {":/app/icon/256.png", "png"},
};

// A banner resource and its expected pixel size.
struct Banner {
    const char* path;
    QSize size;
};

// The banner's two pictures, read through Qt's JPEG plug-in.
const Banner kBanners[] = {
    {":/app/banner-mark.jpg", QSize(48, 50)},
    {":/app/banner.jpg", QSize(432, 50)},
};

// The image format plug-ins that this process has loaded, from its own memory map.
QStringList loadedImagePlugins()
{
    // Each mapped file is a line ending in its path; a path holding /imageformats/ belongs to a
    // loaded image plug-in.
    QFile maps(u"/proc/self/maps"_qs);
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {u"unreadable /proc/self/maps"_qs};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.append(
                QFileInfo(QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1))).fileName());
    // A library is mapped in several pieces, so each one appears on several lines.
    plugins.removeDuplicates();
    return plugins;
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs first: the tests after it load plug-ins, the last ones through Qt's guessing reader.
void TestResourceImage::loadsNoImagePlugin()
{
    for (const Picture& picture : kBuiltInPictures)
        QVERIFY(!resourceImage(QString::fromLatin1(picture.path), picture.format).isNull());
    // Checked after all the reads, so that any plug-in they loaded would show.
    QCOMPARE(loadedImagePlugins(), QStringList());
}

void TestResourceImage::loadsOnlyTheJpegPlugin()
{
    for (const Banner& banner : kBanners)
        QVERIFY(!resourceImage(QString::fromLatin1(banner.path), "jpeg").isNull());
    // Exactly one plug-in: the earlier PNG and BMP reads loaded none.
    QCOMPARE(loadedImagePlugins(), QStringList(u"libqjpeg.so"_qs));
}

void TestResourceImage::readsLikeQtsOwnReader_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    for (const Picture& picture : kBuiltInPictures)
        QTest::newRow(picture.path)
            << QString::fromLatin1(picture.path) << QByteArray(picture.format);
    for (const Banner& banner : kBanners)
        QTest::newRow(banner.path) << QString::fromLatin1(banner.path) << QByteArray("jpeg");
}

void TestResourceImage::readsLikeQtsOwnReader()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    // QImage(path) guesses the format and may load any plug-in, which is why this test comes after
    // the plug-in checks.
    const QImage expected(path);
    QVERIFY(!expected.isNull());
    // The images must match in size, format and pixels.
    QCOMPARE(resourceImage(path, format.constData()), expected);
}

void TestResourceImage::bannerSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Banner& banner : kBanners)
        QTest::newRow(banner.path) << QString::fromLatin1(banner.path) << banner.size;
}

void TestResourceImage::bannerSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QCOMPARE(resourceImage(path, "jpeg").size(), size);
}

// The format is not guessed: a picture named with the wrong one is not read.
void TestResourceImage::refusesAnotherFormat()
{
    // A PNG read as BMP gives a null image.
    QVERIFY(resourceImage(u":/app/icon/16.png"_qs, "bmp").isNull());
}

void TestResourceImage::brokenJpegIsNull_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray banner = resource(u":/app/banner.jpg"_qs);
    // Without the banner, the cut and damaged rows would be empty data, the same as the "empty"
    // row.
    QVERIFY(!banner.isEmpty());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bitmap header") << QByteArray("BM").append(100, '\0');
    QTest::newRow("JPEG start only") << QByteArray::fromHex("ffd8ffe0");
    QTest::newRow("cut inside the header") << banner.left(40);
    QByteArray damaged = banner;
    // The same damage as in the decoder's test: every third byte from index 2 up to 197 becomes
    // 0xff.
    for (qsizetype i = 2; i < 200 && i < damaged.size(); i += 3)
        damaged[i] = char(0xff);
    QTest::newRow("damaged header") << damaged;
}

// A banner that cannot be read leaves its place empty: the reader gives a null image.
void TestResourceImage::brokenJpegIsNull()
{
    QFETCH(QByteArray, data);
    // resourceImage takes a path, so broken data goes through a real file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(u"banner.jpg"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
    // Closed, so that every byte is on disk before the reader opens the file.
    file.close();
    QVERIFY(resourceImage(file.fileName(), "jpeg").isNull());
}

QTEST_GUILESS_MAIN(TestResourceImage)
#include "tst_resourceimage.moc"
