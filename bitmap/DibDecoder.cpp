/*
 * Decodes uncompressed and bit-field bitmaps into a QImage. decodeDib refuses unsupported bit
 * counts and sizes, and data that ends before the last pixel. It then builds the image, with a
 * colour table for up to 8 bits and three channel masks made once. Each stored row goes through
 * decodeRow, which copies indices, splits 4-bit nibbles or converts 16-, 24- and 32-bit pixels to
 * RGB32.
 */
#include "bitmap/DibDecoder.h"

#include "bitmap/ColourChannel.h"
#include "bitmap/LittleEndian.h"

#include <QList>
#include <QtNumeric>
#include <array>
#include <cstring>

using namespace BitmapCompression;

namespace {

using Masks = std::array<quint32, 3>; // red, green, blue

// Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8.
constexpr Masks kDefaultMasks16 = {0x7C00, 0x03E0, 0x001F};
constexpr Masks kDefaultMasks32 = {0x00FF0000, 0x0000FF00, 0x000000FF};
// Headers longer than the plain 40 bytes carry the masks themselves, right after those bytes.
constexpr qsizetype kMasksInHeader = 40;

bool isSupported(const BitmapLayout& layout)
{
    switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        // Palette and 24-bit pixels must be uncompressed; 16 and 32 bits also accept bit fields.
        return layout.compression == Uncompressed;
    case 16:
    case 32:
        return isDeviceIndependentBitmap(layout);
    default:
        return false;
    }
}

Masks channelMasks(const BitmapLayout& layout)
{
    if (layout.compression != BitFields)
        return layout.bitCount == 16 ? kDefaultMasks16 : kDefaultMasks32;
    // The masks come from the 12 bytes read after a 40-byte header, or else from bytes 40 to 51 of
    // a longer header. fieldAt gives 0 for any mask a header lacks, and a 0 mask yields a channel
    // of 0.
    const bool separate = !layout.colourMasks.isEmpty();
    const QByteArrayView source = separate ? layout.colourMasks : layout.infoHeader;
    const qsizetype at = separate ? 0 : kMasksInHeader;
    return {fieldAt<quint32>(source, at), fieldAt<quint32>(source, at + 4),
            fieldAt<quint32>(source, at + 8)};
}

// The colour table with 2^bitCount entries; those that the file does not hold are black.
QList<QRgb> colourTable(const BitmapLayout& layout)
{
    QList<QRgb> colours(qsizetype(1) << layout.bitCount, qRgb(0, 0, 0));
    const QByteArrayView table = layout.colourTable;
    // A trailing partial entry and any entries beyond 2^bitCount are ignored. For example, a 4-bit
    // picture with 5 stored entries leaves 11 black.
    const qsizetype stored = qMin(colours.size(), table.size() / layout.colourEntrySize);
    for (qsizetype i = 0; i < stored; ++i) {
        const auto* entry =
            reinterpret_cast<const uchar*>(table.data()) + i * layout.colourEntrySize;
        // Entries are stored blue, green, red.
        colours[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return colours;
}

void decodeRow(const BitmapLayout& layout, const uchar* source, uchar* target, qsizetype usedBytes,
               int width, const std::array<ColourChannel, 3>& channels)
{
    auto* rgb = reinterpret_cast<QRgb*>(target);
    switch (layout.bitCount) {
    case 1:
    case 8:
        // Format_Mono and Format_Indexed8 match the stored bytes, so they copy straight.
        std::memcpy(target, source, size_t(usedBytes));
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            target[x] = x % 2 == 0 ? source[x / 2] >> 4 : source[x / 2] & 0x0F;
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = qFromLittleEndian<quint16>(source + 2 * x);
            rgb[x] = qRgb(channels[0].valueOf(pixel), channels[1].valueOf(pixel),
                          channels[2].valueOf(pixel));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            const uchar* bgr = source + 3 * qsizetype(x);
            rgb[x] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
        break;
    case 32:
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = qFromLittleEndian<quint32>(source + 4 * qsizetype(x));
            rgb[x] = qRgb(channels[0].valueOf(pixel), channels[1].valueOf(pixel),
                          channels[2].valueOf(pixel));
        }
        break;
    }
}

QImage::Format imageFormat(quint16 bitCount)
{
    switch (bitCount) {
    case 1:
        return QImage::Format_Mono;
    case 4:
    case 8:
        return QImage::Format_Indexed8;
    default:
        return QImage::Format_RGB32;
    }
}

} // namespace

bool isDeviceIndependentBitmap(const BitmapLayout& layout)
{
    return layout.compression == Uncompressed || layout.compression == BitFields;
}

QImage decodeDib(const BitmapLayout& layout)
{
    // Sides beyond int cannot be a QImage's size.
    constexpr qint64 kMaxSide = std::numeric_limits<int>::max();
    const qint64 rows = qAbs(layout.height);
    if (!isSupported(layout) || layout.width < 1 || layout.width > kMaxSide || rows < 1 ||
        rows > kMaxSide)
        return {};

    // Every pixel must be in the data; only the last row's padding may be missing.
    const qint64 rowLength = bitmapRowLength(layout.width, layout.bitCount);
    const qint64 usedBytes = (layout.width * layout.bitCount + 7) / 8;
    qint64 needed = 0;
    // Example: width 10 at 4 bits has rowLength 8 and usedBytes 5, so 3 rows need 8 * 2 + 5 = 21
    // bytes.
    if (qMulOverflow(rowLength, rows - 1, &needed) || needed + usedBytes > layout.pixels.size())
        return {};

    const int width = int(layout.width);
    const int height = int(rows);
    QImage image(width, height, imageFormat(layout.bitCount));
    // Null when Qt cannot allocate the picture.
    if (image.isNull())
        return {};
    if (layout.bitCount <= 8)
        image.setColorTable(colourTable(layout));

    const Masks masks = channelMasks(layout);
    const std::array<ColourChannel, 3> channels = {ColourChannel(masks[0]), ColourChannel(masks[1]),
                                                   ColourChannel(masks[2])};
    const auto* data = reinterpret_cast<const uchar*>(layout.pixels.data());
    const bool bottomUp = layout.height > 0;
    for (int row = 0; row < height; ++row) {
        // A positive height stores the bottom row first, so stored row 0 fills y = height - 1.
        const int y = bottomUp ? height - 1 - row : row;
        // rowLength is 64-bit, so row * rowLength cannot overflow int.
        decodeRow(layout, data + row * rowLength, image.scanLine(y), qsizetype(usedBytes), width,
                  channels);
    }
    return image;
}
