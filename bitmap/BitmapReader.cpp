/*
 * Reads a picture value in stages: strips any graphic header, takes the bitmap apart, decodes
 * uncompressed and bit-field pixels itself, and passes other compression to Qt's reader.
 */
#include "bitmap/BitmapReader.h"

#include "bitmap/BitmapErrors.h"
#include "bitmap/BitmapLayout.h"
#include "bitmap/DibDecoder.h"
#include "bitmap/PictureValue.h"
#include "bitmap/PlatformBitmapDecoder.h"

namespace BitmapReader {

BitmapReadResult read(const QByteArray& value)
{
    const QByteArrayView file = bitmapFileOf(value);
    if (file.isEmpty())
        return {};

    QString error;
    const std::optional<BitmapLayout> layout = parseBitmapFile(file, error);
    if (!layout)
        return {{}, error};
    if (!isDeviceIndependentBitmap(*layout))
        return decodeWithPlatform(*layout);
    QImage picture = decodeDib(*layout);
    // The decoder gives a null picture when it refuses the layout.
    if (picture.isNull())
        return {{}, BitmapErrors::notValid()};
    return {picture, {}};
}

} // namespace BitmapReader
