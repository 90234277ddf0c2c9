#include "bitmap/BitmapLayout.h"

#include "bitmap/BitmapErrors.h"
#include "bitmap/ByteCursor.h"
#include "bitmap/LittleEndian.h"

#include <QtNumeric>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12;
constexpr qint64 kPlainInfoHeaderSize = 40;
constexpr qint64 kColourMasksSize = 12;

// Colour table entries when the header leaves their count at 0.
qint64 defaultColourCount(quint16 bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// The length of the pixel data when the header gives none: padded rows times the height; the
// largest length when that does not fit, since the data is cut at the end of the file anyway.
qint64 computedPixelLength(qint64 width, qint64 height, quint16 bitCount)
{
    const qint64 row = bitmapRowLength(qAbs(width), bitCount);
    qint64 length = 0;
    if (row < 0 || qMulOverflow(row, qAbs(height), &length))
        return std::numeric_limits<qint64>::max();
    return length;
}

// The fields of an info header that the layout does not keep.
struct HeaderCounts {
    quint16 planes = 0;
    quint32 imageSize = 0;
    qint64 colourCount = 0;
};

// Reads the size and format of a core header (12 bytes) or an info header (40 bytes or more)
// into the layout.
HeaderCounts readInfoHeader(QByteArrayView header, BitmapLayout& layout)
{
    HeaderCounts counts;
    if (header.size() == kCoreHeaderSize) {
        layout.colourEntrySize = 3;
        layout.width = fieldAt<quint16>(header, 4);
        layout.height = fieldAt<quint16>(header, 6);
        counts.planes = fieldAt<quint16>(header, 8);
        layout.bitCount = fieldAt<quint16>(header, 10);
    } else {
        layout.width = fieldAt<qint32>(header, 4);
        layout.height = fieldAt<qint32>(header, 8);
        counts.planes = fieldAt<quint16>(header, 12);
        layout.bitCount = fieldAt<quint16>(header, 14);
        layout.compression = fieldAt<quint32>(header, 16);
        counts.imageSize = fieldAt<quint32>(header, 20);
        counts.colourCount = fieldAt<quint32>(header, 32);
    }
    return counts;
}

} // namespace

qint64 bitmapRowLength(qint64 width, quint16 bitCount)
{
    qint64 bits = 0;
    if (width < 0 || qMulOverflow(width, qint64(bitCount), &bits) ||
        bits > std::numeric_limits<qint64>::max() - 31)
        return -1;
    return (bits + 31) / 32 * 4;
}

std::optional<BitmapLayout> parseBitmapFile(QByteArrayView file, QString& error)
{
    ByteCursor cursor(file);
    const auto fail = [&error](const QString& text) {
        error = text;
        return std::nullopt;
    };

    const auto fileHeader = cursor.take(kFileHeaderSize);
    if (!fileHeader)
        return fail(BitmapErrors::streamRead());
    if (!fileHeader->startsWith("BM"))
        return fail(BitmapErrors::notValid());

    const auto sizeField = cursor.take(4);
    if (!sizeField)
        return fail(BitmapErrors::streamRead());
    const qint64 headerSize = qMax<qint64>(fieldAt<quint32>(*sizeField, 0), 4);
    const auto rest = cursor.take(headerSize - 4);
    if (!rest)
        return fail(BitmapErrors::streamRead());

    BitmapLayout layout;
    layout.infoHeader = QByteArrayView(sizeField->data(), headerSize);
    const QByteArrayView header = layout.infoHeader;
    const HeaderCounts counts = readInfoHeader(header, layout);
    if (counts.planes != 1)
        return fail(BitmapErrors::notValid());

    const bool masksFollow = headerSize == kPlainInfoHeaderSize &&
                             (layout.bitCount == 16 || layout.bitCount == 32) &&
                             layout.compression == BitmapCompression::BitFields;
    if (masksFollow) {
        const auto masks = cursor.take(kColourMasksSize);
        if (!masks)
            return fail(BitmapErrors::streamRead());
        layout.colourMasks = *masks;
    }

    const qint64 colourCount =
        counts.colourCount != 0 ? counts.colourCount : defaultColourCount(layout.bitCount);
    const auto table = cursor.take(colourCount * layout.colourEntrySize);
    if (!table)
        return fail(BitmapErrors::streamRead());
    layout.colourTable = *table;

    const qint64 pixelLength =
        counts.imageSize != 0 ? counts.imageSize
                              : computedPixelLength(layout.width, layout.height, layout.bitCount);
    layout.pixels = cursor.takeAtMost(pixelLength);
    return layout;
}
