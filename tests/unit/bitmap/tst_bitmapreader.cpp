/*
 * Tests BitmapReader::read on small values built with the Fixture functions. Each test slot takes
 * its rows from the matching _data slot. Tests check the exact error text, either "not valid" or
 * "stream read", and whether a picture came back. Rows cover empty values, skipping the graphic
 * header and rejecting look-alikes of it, and decoding each pixel layout and header kind. Further
 * rows cover tolerated inconsistencies, refused values with their error, every truncation of one
 * file, and run-length pixels decoded by Qt. Also covered are Qt's error text being passed on,
 * files written by Qt, and extreme header fields.
 */
#include "bitmap/BitmapReader.h"
#include "tests/unit/bitmap/BitmapFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

using namespace Fixture;

namespace {

// Errors are compared with these strings exactly, so the reader must report this very text.
const QString kNotValid = QStringLiteral("Bitmap image is not valid");
const QString kStreamRead = QStringLiteral("Stream read error");

const QRgb kInk = qRgb(10, 20, 30);
const QRgb kPaper = qRgb(200, 150, 100);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A row of colours, each of the first 256 unlike the others.
QList<QRgb> spectrum(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours << qRgb(i * 13 % 256, 255 - i, i * 7 % 256);
    return colours;
}

// A 2x2 picture of four colours with 24 bits per pixel.
QByteArray fourColours24()
{
    // Each row holds 6 pixel bytes and 2 padding bytes; the bottom row, stored first, is red then
    // green, and the top row is blue then black.
    return bitmapFile(infoHeader({.width = 2, .height = 2, .bitCount = 24}), {},
                      rows({"0000ff00ff000000", "ff00000000000000"}));
}

// A 3x2 picture with 1 bit per pixel: paper, ink, paper at the bottom; the reverse on top.
QByteArray twoColours1()
{
    // Rows are 4 bytes; 0xa0 is bits 1 0 1 at the bottom (paper, ink, paper), and 0x40 is bits 0 1
    // 0 on top.
    return bitmapFile(infoHeader({.width = 3, .height = 2, .bitCount = 1}),
                      colourTable({kInk, kPaper}), rows({"a0000000", "40000000"}));
}

// A 4x2 picture with run-length coded 8-bit pixels: 1 1 2 2 at the bottom, 3 3 3 3 on top.
QByteArray runLength8()
{
    // The pairs read as: two pixels of index 1, two of index 2, end of line (00 00), four of index
    // 3, end of bitmap (00 01); the 10 bytes match imageSize.
    return bitmapFile(infoHeader({.width = 4,
                                  .height = 2,
                                  .bitCount = 8,
                                  .compression = 1,
                                  .imageSize = 10,
                                  .coloursUsed = 4}),
                      colourTable({kBlack, kRed, kGreen, kBlue}),
                      rows({"02010202", "0000", "0403", "0001"}));
}

QByteArray jpegValue()
{
    // An 8x8 red picture encoded by Qt's JPEG writer, used as a value that is not a bitmap.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(kRed);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

} // namespace

class TestBitmapReader : public QObject {
    Q_OBJECT
private slots:
    void emptyValues_data();
    void emptyValues();
    void graphicHeaderIsSkipped_data();
    void graphicHeaderIsSkipped();
    void headerLikeStartReadFromByteZero_data();
    void headerLikeStartReadFromByteZero();
    void decodesEachKind_data();
    void decodesEachKind();
    void lenientWhereTheFormatAllows_data();
    void lenientWhereTheFormatAllows();
    void refuses_data();
    void refuses();
    void everyCutOfAFile();
    void compressedPixelsGoToQt_data();
    void compressedPixelsGoToQt();
    void qtErrorIsPassedOn();
    void readsWhatQtWrites_data();
    void readsWhatQtWrites();
    void extremeFieldsStayWithinTheValue_data();
    void extremeFieldsStayWithinTheValue();
};

void TestBitmapReader::emptyValues_data()
{
    QTest::addColumn<QByteArray>("value");
    // All three rows expect no error and a null picture, the same as a header with nothing after
    // it.
    QTest::newRow("null") << QByteArray();
    QTest::newRow("0 bytes") << QByteArray("");
    QTest::newRow("graphic header alone") << withGraphicHeader(QByteArray());
}

void TestBitmapReader::emptyValues()
{
    QFETCH(QByteArray, value);
    const BitmapReadResult result = BitmapReader::read(value);
    QVERIFY(!result.failed());
    QVERIFY(result.picture.isNull());
}

void TestBitmapReader::graphicHeaderIsSkipped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("1 bit") << twoColours1();
    QTest::newRow("24 bits") << fourColours24();
    QTest::newRow("run-length coded") << runLength8();
}

void TestBitmapReader::graphicHeaderIsSkipped()
{
    QFETCH(QByteArray, file);
    const BitmapReadResult plain = BitmapReader::read(file);
    // The same file behind a valid graphic header must give the same size and colours.
    const BitmapReadResult headed = BitmapReader::read(withGraphicHeader(file));
    QVERIFY2(!plain.failed(), qPrintable(plain.error));
    QVERIFY2(!headed.failed(), qPrintable(headed.error));
    QCOMPARE(headed.picture.size(), plain.picture.size());
    QCOMPARE(coloursOf(headed.picture), coloursOf(plain.picture));
}

void TestBitmapReader::headerLikeStartReadFromByteZero_data()
{
    QTest::addColumn<QByteArray>("value");
    const QByteArray file = fourColours24();
    // Each row breaks one part of an otherwise valid graphic header: the size must equal the
    // file's length exactly, the count must be 1 and the type 0x0100.
    const auto headed = [&file](quint16 count, quint16 type, qint64 size) {
        return le16(count) + le16(type) + le32(quint32(size)) + file;
    };
    QTest::newRow("size one short") << headed(1, 0x0100, file.size() - 1);
    QTest::newRow("size one over") << headed(1, 0x0100, file.size() + 1);
    QTest::newRow("size of the whole value") << headed(1, 0x0100, file.size() + 8);
    QTest::newRow("count 2") << headed(2, 0x0100, file.size());
    QTest::newRow("type 0x0001") << headed(1, 0x0001, file.size());
}

void TestBitmapReader::headerLikeStartReadFromByteZero()
{
    QFETCH(QByteArray, value);
    const BitmapReadResult result = BitmapReader::read(value);
    // The "not valid" error, rather than a stream error, shows the value was read as a bitmap
    // starting at byte 0, where "BM" is missing.
    QCOMPARE(result.error, kNotValid);
    QVERIFY(result.picture.isNull());
}

void TestBitmapReader::decodesEachKind_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("colours"); // from the top row down

    QTest::newRow("1 bit") << twoColours1() << QSize(3, 2)
                           << QList<QRgb>{kInk, kPaper, kInk, kPaper, kInk, kPaper};

    const QList<QRgb> sixteen = spectrum(16);
    // Rows are 4 bytes with the high nibble first: indexes 1, 2, 3 at the bottom and 15, 14, 13 on
    // top.
    QTest::newRow("4 bits") << bitmapFile(infoHeader({.width = 3, .height = 2, .bitCount = 4}),
                                          colourTable(sixteen), rows({"12300000", "fed00000"}))
                            << QSize(3, 2) << QList<QRgb>{sixteen[15], sixteen[14], sixteen[13],
                                                          sixteen[1],  sixteen[2],  sixteen[3]};

    // With coloursUsed 4 the table has four entries; the bottom row is indexes 0, 1, 2 and the top
    // row 3, 2, 1.
    QTest::newRow("8 bits")
        << bitmapFile(infoHeader({.width = 3, .height = 2, .bitCount = 8, .coloursUsed = 4}),
                      colourTable({kBlack, kRed, kGreen, kBlue}), rows({"00010200", "03020100"}))
        << QSize(3, 2) << QList<QRgb>{kBlue, kGreen, kRed, kBlack, kRed, kGreen};

    // Channel values widen by repeating their bits: 5-bit 10000 to 132, 00011 to 24, 6-bit
    // 100000 to 130.
    QTest::newRow("16 bits, 5-5-5 by default")
        << bitmapFile(infoHeader({.width = 2, .height = 2, .bitCount = 16}), {},
                      rows({"007ce003", "1f001042"}))
        << QSize(2, 2) << QList<QRgb>{kBlue, qRgb(132, 132, 132), kRed, kGreen};
    // The masks sit right after the 40-byte header, so they count in the offset. 0x0c63 has 00011
    // in each 5-bit field, and each widens to 24.
    QTest::newRow("16 bits, 5-5-5 bit fields")
        << bitmapFile(infoHeader({.width = 2, .height = 1, .bitCount = 16, .compression = 3}),
                      masks(0x7C00, 0x03E0, 0x001F), rows({"1f00630c"}))
        << QSize(2, 1) << QList<QRgb>{kBlue, qRgb(24, 24, 24)};
    // 0x8410 splits into 10000, 100000 and 10000, which widen to 132, 130 and 132.
    QTest::newRow("16 bits, 5-6-5 bit fields")
        << bitmapFile(infoHeader({.width = 2, .height = 2, .bitCount = 16, .compression = 3}),
                      masks(0xF800, 0x07E0, 0x001F), rows({"00f8e007", "1f001084"}))
        << QSize(2, 2) << QList<QRgb>{kBlue, qRgb(132, 130, 132), kRed, kGreen};

    // Width 1 gives 3 pixel bytes and 1 padding byte per row; bytes 30 20 10 are blue, green, red,
    // so the bottom pixel is (0x10, 0x20, 0x30).
    QTest::newRow("24 bits") << bitmapFile(infoHeader({.width = 1, .height = 2}), {},
                                           rows({"30201000", "0080ff00"}))
                             << QSize(1, 2)
                             << QList<QRgb>{qRgb(0xFF, 0x80, 0x00), qRgb(0x10, 0x20, 0x30)};
    QTest::newRow("24 bits, rows padded")
        << fourColours24() << QSize(2, 2) << QList<QRgb>{kBlue, kBlack, kRed, kGreen};

    // The bytes 30 20 10 ff give (0x10, 0x20, 0x30), and the ff byte does not change the colour.
    QTest::newRow("32 bits, fourth byte ignored")
        << bitmapFile(infoHeader({.width = 2, .height = 1, .bitCount = 32}), {},
                      rows({"302010ff03020100"}))
        << QSize(2, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30), qRgb(0x01, 0x02, 0x03)};
    // Read little-endian, the bytes form 0x00302010, and the masks take red 0x10, green 0x20 and
    // blue 0x30 from it.
    QTest::newRow("32 bits, bit fields in byte order red, green, blue")
        << bitmapFile(infoHeader({.width = 1, .height = 1, .bitCount = 32, .compression = 3}),
                      masks(0x000000FF, 0x0000FF00, 0x00FF0000), rows({"10203000"}))
        << QSize(1, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};

    // A negative height stores the top row first, so the same rows as the 8-bit case come out
    // upside down, and the size is reported with a positive height.
    QTest::newRow("top-down")
        << bitmapFile(infoHeader({.width = 3, .height = -2, .bitCount = 8, .coloursUsed = 4}),
                      colourTable({kBlack, kRed, kGreen, kBlue}), rows({"00010200", "03020100"}))
        << QSize(3, 2) << QList<QRgb>{kBlack, kRed, kGreen, kBlue, kGreen, kRed};

    const QList<QRgb> all = spectrum(256);
    // A core header has no colours-used field, so the 8-bit table has all 256 entries of 3 bytes
    // each; the bottom row is indexes 5, 6 and the top row 255, 0.
    QTest::newRow("core header, 8 bits")
        << bitmapFile(coreHeader(2, 2, 8), coreColourTable(all), rows({"05060000", "ff000000"}))
        << QSize(2, 2) << QList<QRgb>{all[255], all[0], all[5], all[6]};
    QTest::newRow("core header, 24 bits")
        << bitmapFile(coreHeader(1, 1, 24), {}, rows({"30201000"})) << QSize(1, 1)
        << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};

    // Bytes 40 to 51 of the longer header hold the masks, so no separate masks are passed and the
    // offset is 14 + 108.
    QTest::newRow("108-byte header with its own masks")
        << bitmapFile(
               infoHeader({.width = 2, .height = 1, .bitCount = 16, .compression = 3, .size = 108})
                   .replace(40, 12, masks(0xF800, 0x07E0, 0x001F)),
               {}, rows({"00f8e007"}))
        << QSize(2, 1) << QList<QRgb>{kRed, kGreen};
    // A 16-byte header ends after the bit count, so compression and colours used count as 0 and
    // the 8-bit table has all 256 entries.
    QTest::newRow("16-byte header, the rest read as 0")
        << bitmapFile(infoHeader({.width = 2, .height = 1, .bitCount = 8, .size = 16}),
                      colourTable(all), rows({"07080000"}))
        << QSize(2, 1) << QList<QRgb>{all[7], all[8]};
}

void TestBitmapReader::decodesEachKind()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, colours);
    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(result.picture.size(), size);
    QCOMPARE(coloursOf(result.picture), colours);
}

void TestBitmapReader::lenientWhereTheFormatAllows_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QList<QRgb>>("colours");

    const QList<QRgb> fourColours{kBlue, kBlack, kRed, kGreen};
    // Byte offsets in this file: 2 is the file size, 10 the pixel offset, 14 the header size, and
    // 34 the image size.
    QByteArray file = fourColours24();
    QTest::newRow("image size beyond the value")
        << QByteArray(file).replace(34, 4, le32(0x7F000000)) << fourColours;
    QTest::newRow("image size 0") << QByteArray(file).replace(34, 4, le32(0)) << fourColours;
    // The expected colours show the pixels are still found despite an offset far past the value's
    // end.
    QTest::newRow("file header's offset wrong")
        << QByteArray(file).replace(10, 4, le32(0xFFFFFFFF)) << fourColours;
    QTest::newRow("file header's size wrong")
        << QByteArray(file).replace(2, 4, le32(3)) << fourColours;
    // Cutting only the 2 padding bytes of the stored last row still decodes, unlike cutting into
    // its pixels in refuses.
    QTest::newRow("last row without its padding") << file.left(file.size() - 2) << fourColours;
    QTest::newRow("bytes after the pixels") << file + QByteArray(100, 'x') << fourColours;

    // Indexes 1, 2 and 255 against a 2-entry table give green, then black twice.
    QTest::newRow("colours used fewer than the bit count allows: the rest black")
        << bitmapFile(infoHeader({.width = 3, .height = 1, .bitCount = 8, .coloursUsed = 2}),
                      colourTable({kRed, kGreen}), rows({"0102ff00"}))
        << QList<QRgb>{kGreen, kBlack, kBlack};
    const QList<QRgb> many = spectrum(300);
    // All 300 entries are written; index 255 must still reach the 256th entry, and the pixels must
    // be found after the whole table.
    QTest::newRow("colours used more than the bit count allows")
        << bitmapFile(infoHeader({.width = 2, .height = 1, .bitCount = 8, .coloursUsed = 300}),
                      colourTable(many), rows({"00ff0000"}))
        << QList<QRgb>{many[0], many[255]};
    // The 3 table entries of a 24-bit picture are passed over to reach the pixels.
    QTest::newRow("colour table of a 24-bit picture skipped")
        << bitmapFile(infoHeader({.width = 1, .height = 1, .coloursUsed = 3}),
                      colourTable({kRed, kGreen, kBlue}), rows({"30201000"}))
        << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};
}

void TestBitmapReader::lenientWhereTheFormatAllows()
{
    QFETCH(QByteArray, value);
    QFETCH(QList<QRgb>, colours);
    const BitmapReadResult result = BitmapReader::read(value);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(coloursOf(result.picture), colours);
}

void TestBitmapReader::refuses_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("error");

    QTest::newRow("JPEG") << jpegValue() << kNotValid;
    // 46 bytes, long enough for every header, yet it lacks the "BM" start.
    QTest::newRow("GIF") << QByteArray("GIF89a").append(40, '\0') << kNotValid;
    QTest::newRow("BA instead of BM")
        << QByteArray(fourColours24()).replace(0, 2, "BA") << kNotValid;

    // Each row changes one field of a 1x1 24-bit header and gives 64 zero bytes of pixels unless
    // told otherwise.
    const auto withInfo = [](const Info& info, const QByteArray& pixels = QByteArray(64, '\0')) {
        return bitmapFile(infoHeader(info), {}, pixels);
    };
    QTest::newRow("planes 2") << withInfo({.planes = 2}) << kNotValid;
    QTest::newRow("planes 0") << withInfo({.planes = 0}) << kNotValid;
    QTest::newRow("core header, planes 2")
        << bitmapFile(coreHeader(1, 1, 24, 2), {}, rows({"30201000"})) << kNotValid;
    // At 8 bytes the header keeps only its size and the width.
    QTest::newRow("header of 8 bytes: no planes") << withInfo({.size = 8}) << kNotValid;
    // Byte 14 is the header size field.
    QTest::newRow("header size 0")
        << QByteArray(fourColours24()).replace(14, 4, le32(0)) << kNotValid;
    QTest::newRow("2 bits") << withInfo({.bitCount = 2, .coloursUsed = 0}) << kNotValid;
    QTest::newRow("0 bits") << withInfo({.bitCount = 0}) << kNotValid;
    QTest::newRow("64 bits") << withInfo({.bitCount = 64}) << kNotValid;
    QTest::newRow("30000 bits") << withInfo({.bitCount = 30000}) << kNotValid;
    QTest::newRow("bit fields at 24 bits") << withInfo({.compression = 3}) << kNotValid;
    QTest::newRow("width 0") << withInfo({.width = 0}) << kNotValid;
    QTest::newRow("negative width") << withInfo({.width = -1}) << kNotValid;
    QTest::newRow("height 0") << withInfo({.height = 0}) << kNotValid;
    // This height has no positive counterpart in qint32.
    QTest::newRow("height of -2^31")
        << withInfo({.height = std::numeric_limits<qint32>::min()}) << kNotValid;
    // Dropping 3 bytes of the 70 removes the last pixel's red byte, so the value is not valid
    // rather than cut short.
    QTest::newRow("pixels end before the last one") << fourColours24().chopped(3) << kNotValid;
    // 64 bytes cannot hold this many pixels, so the value is not valid.
    QTest::newRow("3000000 x 2000000 pixels in 64 bytes")
        << withInfo({.width = 3000000, .height = 2000000}) << kNotValid;
    QTest::newRow("largest sizes") << withInfo({.width = std::numeric_limits<qint32>::max(),
                                                .height = std::numeric_limits<qint32>::max(),
                                                .bitCount = 32})
                                   << kNotValid;

    // Values shorter than the 14-byte file header give a stream error whatever they start with,
    // while a full JPEG is merely not valid.
    QTest::newRow("1 byte") << QByteArray("B") << kStreamRead;
    QTest::newRow("JPEG start only") << QByteArray::fromHex("ffd8ffe0") << kStreamRead;
    // Each cut ends inside a field the reader still needs: the file header ends at 14, the header
    // size at 18 and the long header at 54.
    QTest::newRow("file header cut") << fourColours24().left(13) << kStreamRead;
    QTest::newRow("no information header") << fourColours24().left(14) << kStreamRead;
    QTest::newRow("header size cut") << fourColours24().left(17) << kStreamRead;
    QTest::newRow("information header cut") << fourColours24().left(40) << kStreamRead;
    // The core header ends at 14 + 12 = 26, so 20 bytes cut it short.
    QTest::newRow("core header cut")
        << bitmapFile(coreHeader(1, 1, 24), {}, {}).left(20) << kStreamRead;
    // A header size past the value's end counts as a stream error, not as an invalid header.
    QTest::newRow("header size beyond the value")
        << QByteArray(fourColours24()).replace(14, 4, le32(0xFFFFFFFF)) << kStreamRead;
    QTest::newRow("masks cut") << bitmapFile(infoHeader({.bitCount = 16, .compression = 3}),
                                             masks(0xF800, 0x07E0, 0x001F).left(7), {})
                               << kStreamRead;
    // Two 4-byte entries need 8 bytes after the headers; only 7 are there.
    QTest::newRow("colour table cut") << twoColours1().left(14 + 40 + 7) << kStreamRead;
    // A table of 0xFFFFFFFF entries cannot fit in the value, which gives a stream error.
    QTest::newRow("colours used beyond the value")
        << withInfo({.bitCount = 8, .coloursUsed = 0xFFFFFFFF}) << kStreamRead;
}

void TestBitmapReader::refuses()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, error);
    const BitmapReadResult result = BitmapReader::read(value);
    QCOMPARE(result.error, error);
    QVERIFY(result.picture.isNull());
}

void TestBitmapReader::everyCutOfAFile()
{
    // 54 bytes of headers, then two rows of 12 bytes and a last row whose pixels end at 9.
    const QByteArray file = bitmapFile(
        infoHeader({.width = 3, .height = 3}), {},
        rows({"000000ffffff0000ff000000", "ff0000ffffff00ff00000000", "0000ffff0000ffffff000000"}));
    for (qsizetype length = 0; length <= file.size(); ++length) {
        const BitmapReadResult result = BitmapReader::read(file.left(length));
        // The file is 90 bytes. Any cut inside the 54 header bytes is a stream error. Once the
        // headers are whole, a picture needs the 24 bytes of the first two rows plus the 9 pixel
        // bytes of the last, so cuts of 54 to 86 bytes are not valid. From 87 bytes on there is no
        // error, and an empty cut gives no error and no picture.
        const QString expected = length == 0        ? QString()
                                 : length < 54      ? kStreamRead
                                 : length < 54 + 33 ? kNotValid
                                                    : QString();
        QVERIFY2(result.error == expected,
                 qPrintable(u"%1 bytes: %2"_qs.arg(length).arg(result.error)));
        QCOMPARE(result.picture.isNull(), length < 54 + 33);
    }
}

void TestBitmapReader::compressedPixelsGoToQt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("colours");
    QTest::newRow("RLE8") << runLength8()
                          << QList<QRgb>{kBlue, kBlue, kBlue, kBlue, kRed, kRed, kGreen, kGreen};
    // The pair 04 12 is four pixels alternating nibbles 1 and 2; then 00 01 ends the bitmap.
    QTest::newRow("RLE4")
        << bitmapFile(
               infoHeader(
                   {.width = 4, .height = 1, .bitCount = 4, .compression = 2, .coloursUsed = 3}),
               colourTable({kBlack, kRed, kGreen}), rows({"0412", "0001"}))
        << QList<QRgb>{kRed, kGreen, kRed, kGreen};
    // One pixel of index 1, then two of index 3, which lies past the 2-entry table.
    QTest::newRow("RLE8, indexes beyond the colour table black")
        << bitmapFile(
               infoHeader(
                   {.width = 3, .height = 1, .bitCount = 8, .compression = 1, .coloursUsed = 2}),
               colourTable({kRed, kGreen}), rows({"0101", "0203", "0001"}))
        << QList<QRgb>{kGreen, kBlack, kBlack};
    // Two pixels of index 1 after a header longer than 40 bytes, so the pixel data starts at 14 +
    // 64 + 8.
    QTest::newRow("RLE8 after a 64-byte header")
        << bitmapFile(infoHeader({.width = 2,
                                  .height = 1,
                                  .bitCount = 8,
                                  .compression = 1,
                                  .coloursUsed = 2,
                                  .size = 64}),
                      colourTable({kRed, kGreen}), rows({"0201", "0001"}))
        << QList<QRgb>{kGreen, kGreen};
}

void TestBitmapReader::compressedPixelsGoToQt()
{
    // The pattern matches any message, so any warning while decoding fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, colours);
    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(coloursOf(result.picture), colours);
}

void TestBitmapReader::qtErrorIsPassedOn()
{
    // Embedded JPEG pixels, which Qt's BMP decoder does not read; its own error is passed on.
    const QByteArray jpeg = jpegValue();
    // Bit count 0 with compression 4 marks the pixels as the embedded JPEG data.
    const QByteArray file = bitmapFile(infoHeader({.width = 8,
                                                   .height = 8,
                                                   .bitCount = 0,
                                                   .compression = 4,
                                                   .imageSize = quint32(jpeg.size())}),
                                       {}, jpeg);
    // QBuffer needs a byte array it can point to without const, hence the copy.
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader qtReader(&buffer, "bmp");
    QVERIFY(qtReader.read().isNull());
    // Qt's decoder must fail with a specific error, so there is a real message to compare with.
    QVERIFY(qtReader.error() != QImageReader::UnknownError);

    const BitmapReadResult result = BitmapReader::read(file);
    // The reader's error text must be the same as Qt's own error string.
    QCOMPARE(result.error, qtReader.errorString());
    QVERIFY(result.picture.isNull());
}

void TestBitmapReader::readsWhatQtWrites_data()
{
    QTest::addColumn<QImage>("picture");
    QImage colours(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 20));
    QTest::newRow("RGB32") << colours;
    QTest::newRow("ARGB32, opaque") << colours.convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("Indexed8") << colours.convertToFormat(QImage::Format_Indexed8);
    // A threshold gives a fixed two-colour result without dithering noise.
    QTest::newRow("Mono") << colours.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

void TestBitmapReader::readsWhatQtWrites()
{
    // The sample database's pictures are written by Qt's BMP writer.
    QFETCH(QImage, picture);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "BMP"));
    const BitmapReadResult result = BitmapReader::read(file);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    // The picture was converted before saving, so Indexed8 and Mono are compared with their own
    // converted colours.
    QCOMPARE(coloursOf(result.picture), coloursOf(picture));
}

void TestBitmapReader::extremeFieldsStayWithinTheValue_data()
{
    QTest::addColumn<QByteArray>("value");
    const QList<QByteArray> files = {twoColours1(), fourColours24(), runLength8(),
                                     bitmapFile(coreHeader(1, 1, 24), {}, rows({"30201000"}))};
    // The values cover zero, one, the largest 16-bit and 32-bit values, and their signed edges.
    const QList<quint32> extremes = {0, 1, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (qsizetype f = 0; f < files.size(); ++f) {
        // Every 2-byte and 4-byte field from the file header's size to the colours used.
        for (qsizetype at = 2; at + 4 <= qMin<qsizetype>(50, files[f].size()); at += 2) {
            for (const quint32 extreme : extremes) {
                QTest::addRow("file %d, byte %d = %x", int(f), int(at), extreme)
                    << QByteArray(files[f]).replace(at, 4, le32(extreme));
            }
        }
    }
}

void TestBitmapReader::extremeFieldsStayWithinTheValue()
{
    QFETCH(QByteArray, value);
    const BitmapReadResult result = BitmapReader::read(value);
    // An error may never come with a picture.
    QVERIFY(result.picture.isNull() || !result.failed());
    // No picture has more pixels than the run-length coding of the value could paint.
    const qint64 pixels = qint64(result.picture.width()) * result.picture.height();
    // A 2-byte run paints at most 255 pixels, fewer than 128 per byte.
    QVERIFY(pixels <= 128 * value.size());
}

QTEST_GUILESS_MAIN(TestBitmapReader)
#include "tst_bitmapreader.moc"
