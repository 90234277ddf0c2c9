/*
 * Turns a stored value into a picture: the bitmap file is taken out of the value, its layout
 * parsed, and the image built either by the platform decoder or by the device-independent-bitmap
 * decoder.
 */
#include "view/bitmap/BitmapReader.h"

#include "view/bitmap/BitmapErrors.h"
#include "view/bitmap/BitmapLayout.h"
#include "view/bitmap/DibDecoder.h"
#include "view/bitmap/PictureValue.h"
#include "view/bitmap/PlatformBitmapDecoder.h"

namespace BitmapReader {

BitmapReadResult read(const QByteArray& value)
{
    const QByteArrayView file = bitmapFileOf(value);
    // A value without a bitmap file gives an empty result rather than an error.
    if (file.isEmpty())
        return {};

    QString error;
    const std::optional<BitmapLayout> layout = parseBitmapFile(file, error);
    if (!layout)
        return {{}, error};
    if (!isDeviceIndependentBitmap(*layout))
        return decodeWithPlatform(*layout);
    QImage picture = decodeDib(*layout);
    if (picture.isNull())
        return {{}, BitmapErrors::notValid()};
    return {picture, {}};
}

} // namespace BitmapReader
