/*
 * Turns the picture data that an RTF reader gathers into an image and a size to show it at.
 * showPicture decodes by format: PNG and JPEG go straight to QImageReader, device-independent
 * bitmaps get a BMP file header first, device-dependent bitmaps are copied row by row, unknown
 * formats are left to the reader to sniff, and metafiles are not decoded. It then picks the shown
 * size and, when nothing was decoded, draws an outlined box instead. The PixelBudget passed in is
 * shared by every call it is given to; each decode and each box takes its pixels from it before
 * any image is allocated.
 */
#include "richtext/RtfPictures.h"

#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace RichText {

namespace {

// A decoded picture with a side longer than this is refused before its pixels are read.
constexpr int MaxPictureSide = 16384;
// Placeholder boxes are capped at this side, so a huge shown size never allocates a huge image.
constexpr int MaxBoxSide = 512;
// 1440 twips per inch over 96 pixels per inch: a goal width of 1440 twips shows as 96 pixels.
constexpr double TwipsPerPixel = 15.0;

// Reads the given number of bytes, least significant first; the caller must keep offset + bytes
// inside data.
quint32 readLittleEndian(const QByteArray& data, qsizetype offset, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(data[offset + i]);
    return value;
}

void appendLittleEndian(QByteArray& data, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

QImage readImage(const QByteArray& data, const char* format, PixelBudget& budget)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the header alone, so an oversized picture, or one the budget cannot pay
    // for, is refused before any pixel buffer exists; the budget stays spent even if the read then
    // fails.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > MaxPictureSide ||
        size.height() > MaxPictureSide)
        return {};
    if (!budget.take(qint64(size.width()) * size.height()))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// A device-independent bitmap (header, colours, bits) with the file header that BMP
// readers expect in front of it.
QByteArray bitmapFile(const QByteArray& dib)
{
    // Sixteen bytes cover the header size and the bit count at offset 10 of a 12-byte core header;
    // a larger header must fit inside the data, which covers the fields at offsets 14 to 35.
    if (dib.size() < 16)
        return {};
    const quint32 headerSize = readLittleEndian(dib, 0, 4);
    qint64 bitsOffset = 14;
    // Core header: 3-byte palette entries, so 8 bits per pixel gives 14 + 12 + 256 × 3 = 794.
    if (headerSize == 12) {
        const quint32 bits = readLittleEndian(dib, 10, 2);
        bitsOffset += 12 + (bits <= 8 ? (qint64(1) << bits) * 3 : 0);
    } else if (headerSize >= 40 && headerSize <= quint32(dib.size())) {
        const quint32 bits = readLittleEndian(dib, 14, 2);
        const quint32 compression = readLittleEndian(dib, 16, 4);
        const quint32 used = readLittleEndian(dib, 32, 4);
        const qint64 colours =
            used != 0 ? std::min<qint64>(used, 65536) : (bits <= 8 ? qint64(1) << bits : 0);
        qint64 masks = 0;
        // With a bare 40-byte header, compression 3 puts three 4-byte masks after it and 6 puts
        // four; longer headers hold their masks inside.
        if (headerSize == 40 && compression == 3)
            masks = 12;
        else if (headerSize == 40 && compression == 6)
            masks = 16;
        // For example, a 40-byte header at 24 bits with no palette gives 14 + 40 = 54.
        bitsOffset += headerSize + masks + colours * 4;
    } else {
        return {};
    }
    if (bitsOffset > 14 + dib.size())
        return {};
    // File header: "BM", the file size, four zero bytes, then the offset of the bits.
    QByteArray file("BM");
    appendLittleEndian(file, static_cast<quint32>(14 + dib.size()));
    appendLittleEndian(file, 0);
    appendLittleEndian(file, static_cast<quint32>(bitsOffset));
    file.append(dib);
    return file;
}

// A device-dependent bitmap: rows of raw bits, top row first.
QImage deviceBitmap(const RtfPicture& picture, PixelBudget& budget)
{
    const int width = picture.width;
    const int height = picture.height;
    const int bits = picture.bitsPerPixel;
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
        return {};
    QImage::Format format;
    switch (bits) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return {};
    }
    // Stride is widthBytes when that covers a row, else the row rounded up to an even byte count:
    // 5 pixels at 1 bit give rowBytes 1 and stride 2; 10 pixels at 24 bits give 30 and 30.
    const qint64 rowBytes = (qint64(width) * bits + 7) / 8;
    const qint64 stride =
        picture.widthBytes >= rowBytes ? picture.widthBytes : (qint64(width) * bits + 15) / 16 * 2;
    // Every row at that stride must lie in the data before the budget is charged.
    if (stride * height > picture.data.size() || !budget.take(qint64(width) * height))
        return {};
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    if (bits == 1)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), picture.data.constData() + y * stride,
                    static_cast<std::size_t>(rowBytes));
    return image;
}

QImage decode(const RtfPicture& picture, PixelBudget& budget)
{
    // tooLarge comes from the reader; a null image here leads to an empty box.
    if (picture.tooLarge || picture.data.isEmpty())
        return {};
    switch (picture.format) {
    case RtfPicture::Format::Png:
        return readImage(picture.data, "png", budget);
    case RtfPicture::Format::Jpeg:
        return readImage(picture.data, "jpeg", budget);
    case RtfPicture::Format::DeviceIndependentBitmap: {
        const QByteArray file = bitmapFile(picture.data);
        return file.isEmpty() ? QImage() : readImage(file, "bmp", budget);
    }
    case RtfPicture::Format::Bitmap:
        return deviceBitmap(picture, budget);
    case RtfPicture::Format::Unknown:
        return readImage(picture.data, nullptr, budget);
    case RtfPicture::Format::Metafile:
        return {};
    }
    return {};
}

QSize shownSize(const RtfPicture& picture, QSize natural)
{
    // The size falls through goal size in twips, a metafile's extent, the decoded size, the
    // declared width and height taken as pixels, and finally 32 × 32.
    double width = 32;
    double height = 32;
    if (picture.goalWidth > 0 && picture.goalHeight > 0) {
        width = picture.goalWidth / TwipsPerPixel;
        height = picture.goalHeight / TwipsPerPixel;
    } else if (picture.format == RtfPicture::Format::Metafile && picture.width > 0 &&
               picture.height > 0) {
        // 2540 hundredths of a millimetre make an inch, so 2540 becomes 96 pixels.
        width = picture.width / 2540.0 * 96; // hundredths of a millimetre
        height = picture.height / 2540.0 * 96;
    } else if (!natural.isEmpty()) {
        width = natural.width();
        height = natural.height();
    } else if (picture.width > 0 && picture.height > 0) {
        width = picture.width;
        height = picture.height;
    }
    // Scales are percentages: a 3000 × 1500 twip goal (200 × 100) at 50 becomes 100 × 50.
    width *= picture.scaleX / 100.0;
    height *= picture.scaleY / 100.0;
    const double longest = std::max(width, height);
    // The longer side is brought to MaxShownSide keeping proportions: 8192 × 4096 becomes 4096 ×
    // 2048.
    if (longest > MaxShownSide) {
        width = width * MaxShownSide / longest;
        height = height * MaxShownSide / longest;
    }
    return {std::max(1, qRound(width)), std::max(1, qRound(height))};
}

// A transparent box with a grey outline that keeps a picture's place.
QImage emptyBox(QSize size, PixelBudget& budget)
{
    QSize box = size;
    // For example, 2048 × 1024 becomes 512 × 256.
    if (box.width() > MaxBoxSide || box.height() > MaxBoxSide)
        box.scale(MaxBoxSide, MaxBoxSide, Qt::KeepAspectRatio);
    box = box.expandedTo({1, 1});
    // When the budget cannot pay, an 8 × 8 box is drawn without charging it.
    if (!budget.take(qint64(box.width()) * box.height()))
        box = QSize(8, 8);
    QImage image(box, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb outline = qRgb(160, 160, 160);
    for (int x = 0; x < box.width(); ++x) {
        image.setPixel(x, 0, outline);
        image.setPixel(x, box.height() - 1, outline);
    }
    for (int y = 0; y < box.height(); ++y) {
        image.setPixel(0, y, outline);
        image.setPixel(box.width() - 1, y, outline);
    }
    return image;
}

} // namespace

bool PixelBudget::take(qint64 pixels)
{
    // A refused request takes nothing, so the budget never drops below zero.
    if (pixels < 0 || pixels > m_left)
        return false;
    m_left -= pixels;
    return true;
}

ShownPicture showPicture(const RtfPicture& picture, PixelBudget& budget)
{
    ShownPicture shown;
    shown.image = decode(picture, budget);
    shown.drawn = !shown.image.isNull();
    // When a box is drawn, size still holds the size to show, which may exceed the box image's own
    // size.
    shown.size = shownSize(picture, shown.image.size());
    if (!shown.drawn)
        shown.image = emptyBox(shown.size, budget);
    return shown;
}

} // namespace RichText
