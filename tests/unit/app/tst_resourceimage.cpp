#include "app/ResourceImage.h"

#include <QFile>
#include <QtTest>

class TestResourceImage : public QObject {
    Q_OBJECT
private slots:
    void loadsNoImagePlugin();
    void readsLikeQtsOwnReader_data();
    void readsLikeQtsOwnReader();
    void refusesAnotherFormat();
};

namespace {

struct Picture {
    const char* path;
    const char* format;
};

// The program's own pictures that it reads at start-up.
constexpr Picture kPictures[] = {
    {":/app/imlMain.png", "png"},
    {":/app/magnifier.bmp", "bmp"},
    {":/app/icon/16.png", "png"},
    {":/app/icon/256.png", "png"},
};

// The image format plug-ins that this process has loaded, from its own memory map.
QStringList loadedImagePlugins()
{
    QFile maps(u"/proc/self/maps"_qs);
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {u"unreadable /proc/self/maps"_qs};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.append(QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1)));
    plugins.removeDuplicates();
    return plugins;
}

} // namespace

// Runs first: the tests after it read the pictures with Qt's guessing reader, which loads every
// plug-in installed.
void TestResourceImage::loadsNoImagePlugin()
{
    for (const Picture& picture : kPictures)
        QVERIFY(!resourceImage(QString::fromLatin1(picture.path), picture.format).isNull());
    QCOMPARE(loadedImagePlugins(), QStringList());
}

void TestResourceImage::readsLikeQtsOwnReader_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    for (const Picture& picture : kPictures)
        QTest::newRow(picture.path)
            << QString::fromLatin1(picture.path) << QByteArray(picture.format);
}

void TestResourceImage::readsLikeQtsOwnReader()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    const QImage expected(path);
    QVERIFY(!expected.isNull());
    QCOMPARE(resourceImage(path, format.constData()), expected);
}

// The format is not guessed: a picture named with the wrong one is not read.
void TestResourceImage::refusesAnotherFormat()
{
    QVERIFY(resourceImage(u":/app/icon/16.png"_qs, "bmp").isNull());
}

QTEST_GUILESS_MAIN(TestResourceImage)
#include "tst_resourceimage.moc"
