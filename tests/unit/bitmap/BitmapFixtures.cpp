/*
 * Assembles bitmap test values byte by byte, with every multi-byte field written little-endian
 * through le16 and le32. Headers, colour tables, masks and hex pixel rows are built as separate
 * pieces. bitmapFile then joins them behind a file header whose size and offset it computes from
 * the pieces' lengths. withGraphicHeader can put the 8-byte graphic header in front of any result.
 * coloursOf turns a decoded picture back into a flat opaque colour list, so tests compare pixels
 * as plain lists.
 */
#include "tests/unit/bitmap/BitmapFixtures.h"

#include <QtEndian>

namespace Fixture {

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray infoHeader(const Info& info)
{
    // The fields add up to 40 bytes; the two 2835 values fill the resolution slots, and the final
    // zero fills the important-colours slot.
    QByteArray header = le32(info.size) + le32(quint32(info.width)) + le32(quint32(info.height)) +
                        le16(info.planes) + le16(info.bitCount) + le32(info.compression) +
                        le32(info.imageSize) + le32(2835) + le32(2835) + le32(info.coloursUsed) +
                        le32(0);
    // A smaller size cuts the header short: 16 keeps only size, width, height, planes and bit
    // count. A larger size pads with zeros, so 108 adds 68 zero bytes for callers to overwrite.
    header.resize(info.size, '\0');
    return header;
}

QByteArray coreHeader(quint16 width, quint16 height, quint16 bitCount, quint16 planes)
{
    // Width and height are 16-bit here, and planes come before the bit count, giving 12 bytes in
    // all.
    return le32(12) + le16(width) + le16(height) + le16(planes) + le16(bitCount);
}

QByteArray colourTable(const QList<QRgb>& colours)
{
    QByteArray table;
    for (const QRgb colour : colours)
        table.append(char(qBlue(colour)))
            .append(char(qGreen(colour)))
            .append(char(qRed(colour)))
            .append('\0');
    return table;
}

QByteArray coreColourTable(const QList<QRgb>& colours)
{
    QByteArray table;
    for (const QRgb colour : colours)
        table.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
    return table;
}

QByteArray masks(quint32 red, quint32 green, quint32 blue)
{
    return le32(red) + le32(green) + le32(blue);
}

QByteArray rows(const QList<QByteArray>& hexRows)
{
    QByteArray pixels;
    for (const QByteArray& row : hexRows)
        pixels += QByteArray::fromHex(row);
    return pixels;
}

QByteArray bitmapFile(const QByteArray& header, const QByteArray& table, const QByteArray& pixels)
{
    // The offset counts the 14-byte file header, for example 14 + 40 + 0 = 54 for a 24-bit picture
    // with no table.
    const quint32 offset = quint32(14 + header.size() + table.size());
    // The size field is the offset plus the pixel bytes; the 4 bytes after it are written as zero.
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + header + table +
           pixels;
}

QByteArray withGraphicHeader(const QByteArray& file)
{
    // The size field counts only the file that follows, not these 8 bytes.
    return le16(1) + le16(0x0100) + le32(quint32(file.size())) + file;
}

QList<QRgb> coloursOf(const QImage& picture)
{
    QList<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours << (picture.pixel(x, y) | 0xFF000000u);
    return colours;
}

} // namespace Fixture
