/*
 * Strips the 8-byte graphic header only when its count, type and length field all match. A value
 * shorter than the header, or one that fails any check, is returned whole.
 */
#include "bitmap/PictureValue.h"

#include "bitmap/LittleEndian.h"

namespace {

constexpr qsizetype kGraphicHeaderSize = 8;
constexpr quint16 kPictureCount = 1;
constexpr quint16 kBitmapType = 0x0100;

} // namespace

QByteArrayView bitmapFileOf(QByteArrayView value)
{
    if (value.size() < kGraphicHeaderSize)
        return value;
    const bool recognised = fieldAt<quint16>(value, 0) == kPictureCount &&
                            fieldAt<quint16>(value, 2) == kBitmapType &&
                            fieldAt<qint32>(value, 4) == value.size() - kGraphicHeaderSize;
    return recognised ? value.sliced(kGraphicHeaderSize) : value;
}
