/*
 * Runs BitmapReader over an external corpus of bitmap files. initTestCase finds the corpus folder
 * or skips every test, and addFiles makes one data row per .bmp file in a subfolder. Files in g
 * must read without error and match the PNG of the same base name in ref, colour by colour. Files
 * in q and b need only be consistent: a picture exactly when there is no error. Each g file must
 * also give the identical picture when an 8-byte graphic header is put in front of it.
 */
#include "bitmap/BitmapReader.h"
#include "tests/support/OutsideData.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

// The bitmap files of the shared test corpus (BMP Suite): good files against reference
// renderings, questionable and bad ones for their outcome.
class TestBitmapCorpus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void goodFilesMatchTheirReference_data();
    void goodFilesMatchTheirReference();
    void otherFilesGiveAPictureOrAnError_data();
    void otherFilesGiveAPictureOrAnError();
    void withGraphicHeaderTheSame_data();
    void withGraphicHeaderTheSame();

private:
    void addFiles(const QString& folder);
    QDir m_corpus;
};

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened becomes an empty value rather than an error here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString outcome(const BitmapReadResult& result)
{
    if (result.failed())
        return result.error;
    // This text is used only for the log line of each questionable or bad file.
    return u"picture %1x%2"_qs.arg(result.picture.width()).arg(result.picture.height());
}

} // namespace

void TestBitmapCorpus::initTestCase()
{
    const QString folder = OutsideData::corpus(u"bmp"_qs);
    // Without the corpus the whole test class is skipped, not failed.
    if (folder.isEmpty())
        QSKIP(OutsideData::corpusMissing(u"bmp"_qs).constData());
    m_corpus = QDir(folder);
    // Both the g and ref folders must exist before any data rows are made.
    QVERIFY(m_corpus.exists(u"g"_qs) && m_corpus.exists(u"ref"_qs));
}

void TestBitmapCorpus::addFiles(const QString& folder)
{
    QTest::addColumn<QString>("path");
    // Each row is named by its path relative to the corpus, while the path column holds the full
    // path.
    for (const QString& name : QDir(m_corpus.filePath(folder)).entryList({u"*.bmp"_qs}))
        QTest::newRow(qPrintable(folder + u'/' + name)) << m_corpus.filePath(folder + u'/' + name);
}

void TestBitmapCorpus::goodFilesMatchTheirReference_data()
{
    addFiles(u"g"_qs);
}

void TestBitmapCorpus::goodFilesMatchTheirReference()
{
    QFETCH(QString, path);
    const BitmapReadResult result = BitmapReader::read(contents(path));
    QVERIFY2(!result.failed(), qPrintable(result.error));

    // The reference for g/name.bmp is expected at ref/name.png.
    const QString reference =
        m_corpus.filePath(u"ref/"_qs + QFileInfo(path).completeBaseName() + u".png"_qs);
    const QImage expected(reference);
    QVERIFY2(!expected.isNull(), qPrintable(reference));
    QCOMPARE(result.picture.size(), expected.size());
    // The references carry an added alpha channel; the good files have none, so compare colours.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb got = result.picture.pixel(x, y) & RGB_MASK;
            const QRgb want = expected.pixel(x, y) & RGB_MASK;
            if (got != want)
                QFAIL(qPrintable(u"pixel (%1, %2): %3 instead of %4"_qs.arg(x).arg(y).arg(
                    QColor(got).name(), QColor(want).name())));
        }
}

void TestBitmapCorpus::otherFilesGiveAPictureOrAnError_data()
{
    addFiles(u"q"_qs);
    addFiles(u"b"_qs);
}

void TestBitmapCorpus::otherFilesGiveAPictureOrAnError()
{
    QFETCH(QString, path);
    const BitmapReadResult result = BitmapReader::read(contents(path));
    qInfo().noquote() << QDir(m_corpus).relativeFilePath(path) << "->" << outcome(result);
    // Either outcome passes, but a null picture must come with an error and a real picture without
    // one.
    QCOMPARE(result.picture.isNull(), result.failed());
}

void TestBitmapCorpus::withGraphicHeaderTheSame_data()
{
    addFiles(u"g"_qs);
}

void TestBitmapCorpus::withGraphicHeaderTheSame()
{
    QFETCH(QString, path);
    const QByteArray file = contents(path);
    // This header is built by hand rather than with Fixture::withGraphicHeader.
    QByteArray header(8, '\0');
    // The count is 1 in its low byte.
    header[0] = 1;
    // Byte 3 is the high byte of the type, which makes the type 0x0100 when read little-endian.
    header[3] = 1;
    qToLittleEndian<qint32>(qint32(file.size()), header.data() + 4);
    const BitmapReadResult plain = BitmapReader::read(file);
    const BitmapReadResult headed = BitmapReader::read(header + file);
    QVERIFY(!headed.failed());
    // The pictures are compared as whole QImages, so format as well as pixels must be the same.
    QCOMPARE(headed.picture, plain.picture);
}

QTEST_GUILESS_MAIN(TestBitmapCorpus)
#include "tst_bitmapcorpus.moc"
