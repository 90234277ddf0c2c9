/*
 * Writes a picture as an uncompressed bitmap file. The picture is first flattened to Format_Mono,
 * Format_Indexed8 or Format_RGB32 with no alpha, which fixes 1, 8 or 24 bits per pixel. write then
 * sizes the whole file from the padded row length, fills the headers and colour table, and copies
 * the rows in from the bottom up.
 */
#include "bitmap/BitmapWriter.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40;

template <typename T>
void put(QByteArray& bytes, qsizetype at, T value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// BMP's size fields hold 32 bits; larger sizes are written as 0, which readers compute again.
quint32 sizeField(qint64 size)
{
    // Exactly 4294967295 bytes still fits; one byte more writes 0.
    return size <= std::numeric_limits<quint32>::max() ? quint32(size) : 0;
}

// The colour seen where a colour with alpha is drawn over an opaque background.
QRgb over(QRgb colour, QRgb background)
{
    const int alpha = qAlpha(colour);
    const auto channel = [alpha](int front, int back) {
        // Adding 127 rounds to nearest: front 255 over back 0 at alpha 128 gives (32640 + 127) /
        // 255 = 128.
        return (front * alpha + back * (255 - alpha) + 127) / 255;
    };
    return qRgb(channel(qRed(colour), qRed(background)),
                channel(qGreen(colour), qGreen(background)),
                channel(qBlue(colour), qBlue(background)));
}

QImage withOpaqueTable(QImage picture, QRgb background)
{
    QList<QRgb> table = picture.colorTable();
    for (QRgb& colour : table)
        colour = over(colour, background);
    picture.setColorTable(table);
    return picture;
}

// The picture in the format that is written, drawn over the background: Format_Mono,
// Format_Indexed8 with a colour table, or Format_RGB32.
QImage writtenForm(const QImage& picture, QRgb background)
{
    const bool hasTable = picture.colorCount() > 0;
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // Format_Mono keeps the leftmost pixel in the high bit, as bitmap rows do, so MonoLSB is
        // converted first.
        if (hasTable)
            return withOpaqueTable(picture.convertToFormat(QImage::Format_Mono), background);
        // Without a colour table the indexed formats fall through to the direct-colour path below.
        break;
    case QImage::Format_Indexed8:
        if (hasTable)
            return withOpaqueTable(picture, background);
        break;
    default:
        break;
    }
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = over(row[x], background);
    }
    // over() returns opaque colours, so once each pixel is blended the buffer is relabelled as
    // RGB32 rather than converted again.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

int bitCountOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
        return 1;
    case QImage::Format_Indexed8:
        return 8;
    default:
        return 24;
    }
}

void writeRow(const QImage& image, int y, int bitCount, char* target)
{
    const uchar* source = image.constScanLine(y);
    if (bitCount < 24) {
        // Only the bytes that hold pixels are copied; the row padding stays zero from the file's
        // fill. For example, 10 pixels at 1 bit copy 2 bytes.
        std::memcpy(target, source, size_t((qint64(image.width()) * bitCount + 7) / 8));
        return;
    }
    const auto* rgb = reinterpret_cast<const QRgb*>(source);
    for (int x = 0; x < image.width(); ++x) {
        target[3 * qsizetype(x)] = char(qBlue(rgb[x]));
        target[3 * qsizetype(x) + 1] = char(qGreen(rgb[x]));
        target[3 * qsizetype(x) + 2] = char(qRed(rgb[x]));
    }
}

} // namespace

namespace BitmapWriter {

QByteArray write(const QImage& picture, const QColor& background)
{
    if (picture.isNull())
        return {};
    const QImage image = writtenForm(picture, background.rgb());
    const int bitCount = bitCountOf(image);
    const QList<QRgb> colours = bitCount < 24 ? image.colorTable() : QList<QRgb>();
    // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, and (240 + 31) / 32 * 4 = 32
    // bytes, 2 of them padding.
    const qint64 rowLength = (qint64(image.width()) * bitCount + 31) / 32 * 4;
    const qint64 imageSize = rowLength * image.height();
    // Each table entry takes 4 bytes, so the pixels of a two-colour picture start at 14 + 40 + 8 =
    // 62.
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize + 4 * colours.size();
    const qint64 fileSize = offset + imageSize;

    QByteArray file(qsizetype(fileSize), '\0');
    file[0] = 'B';
    file[1] = 'M';
    put<quint32>(file, 2, sizeField(fileSize));
    put<quint32>(file, 10, quint32(offset));

    const qsizetype header = kFileHeaderSize;
    put<quint32>(file, header, quint32(kInfoHeaderSize));
    put<qint32>(file, header + 4, image.width());
    put<qint32>(file, header + 8, image.height());
    put<quint16>(file, header + 12, 1);
    put<quint16>(file, header + 14, quint16(bitCount));
    put<quint32>(file, header + 20, sizeField(imageSize));
    put<qint32>(file, header + 24, image.dotsPerMeterX());
    put<qint32>(file, header + 28, image.dotsPerMeterY());
    put<quint32>(file, header + 32, quint32(colours.size()));

    for (qsizetype i = 0; i < colours.size(); ++i) {
        const qsizetype entry = kFileHeaderSize + kInfoHeaderSize + 4 * i;
        file[entry] = char(qBlue(colours[i]));
        file[entry + 1] = char(qGreen(colours[i]));
        file[entry + 2] = char(qRed(colours[i]));
    }
    for (int y = 0; y < image.height(); ++y) {
        // Image row y goes to slot height - 1 - y: with height 3 the top row lands at offset + 2 *
        // rowLength.
        const qint64 row = offset + rowLength * (image.height() - 1 - y);
        writeRow(image, y, bitCount, file.data() + row);
    }
    return file;
}

} // namespace BitmapWriter
