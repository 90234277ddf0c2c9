#include "bitmap/PlatformBitmapDecoder.h"

#include "bitmap/BitmapErrors.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr qint64 kFileHeaderSize = 14;
// A run of two bytes paints at most 255 pixels. A picture that claims more pixels than its
// data could paint that way is refused before Qt allocates it.
constexpr qint64 kMaxPixelsPerByte = 128;

void appendLittleEndian32(QByteArray& bytes, quint32 value)
{
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, 4);
}

QByteArray completeFile(const BitmapLayout& layout)
{
    const qint64 offset = kFileHeaderSize + layout.infoHeader.size() + layout.colourMasks.size() +
                          layout.colourTable.size();
    const qint64 size = offset + layout.pixels.size();
    QByteArray file;
    file.reserve(qsizetype(size));
    file.append("BM");
    appendLittleEndian32(file, quint32(qMin<qint64>(size, std::numeric_limits<quint32>::max())));
    appendLittleEndian32(file, 0);
    appendLittleEndian32(file, quint32(qMin<qint64>(offset, std::numeric_limits<quint32>::max())));
    file.append(layout.infoHeader);
    file.append(layout.colourMasks);
    file.append(layout.colourTable);
    file.append(layout.pixels);
    return file;
}

// Pixels whose index lies beyond the colour table are black, as in the pictures that the
// project's own decoder makes.
void completeColourTable(QImage& picture)
{
    const qsizetype entries = qsizetype(1) << picture.depth();
    if (picture.depth() > 8 || picture.colorCount() >= entries)
        return;
    QList<QRgb> colours = picture.colorTable();
    while (colours.size() < entries)
        colours.append(qRgb(0, 0, 0));
    picture.setColorTable(colours);
}

} // namespace

BitmapReadResult decodeWithPlatform(const BitmapLayout& layout)
{
    const qint64 pixelCount = qAbs(layout.width) * qAbs(layout.height);
    if (pixelCount > kMaxPixelsPerByte * layout.pixels.size())
        return {{}, BitmapErrors::notValid()};

    QByteArray file = completeFile(layout);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage picture = reader.read();
    if (!picture.isNull()) {
        completeColourTable(picture);
        return {picture, {}};
    }
    const bool reported = reader.error() != QImageReader::UnknownError;
    return {{}, reported ? reader.errorString() : BitmapErrors::notValid()};
}
