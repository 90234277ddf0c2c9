#pragma once

#include "bitmap/BitmapReadResult.h"

#include <QByteArray>

namespace BitmapReader {

// Reads the value of a picture column: an optional 8-byte graphic header, then a Windows bitmap
// file. A null or 0-byte value is an empty picture. Errors: "Bitmap image is not valid",
// "Stream read error" for a part cut short, or the error that Qt's BMP decoder reports for
// compressed pixels it cannot read.
BitmapReadResult read(const QByteArray& value);

} // namespace BitmapReader
