#pragma once

#include "bitmap/BitmapLayout.h"

#include <QImage>

// Whether the project's own decoder makes the picture: uncompressed and bit-field pixels.
bool isDeviceIndependentBitmap(const BitmapLayout& layout);

// Makes the picture of an uncompressed or bit-field bitmap: 1-bit pictures as Format_Mono, 4-
// and 8-bit ones as Format_Indexed8 with their colour table, 16-, 24- and 32-bit ones as
// Format_RGB32. A null image when the picture cannot be made: a size or bit count that no
// bitmap has, pixel data that ends before the last pixel, or no memory for the picture.
QImage decodeDib(const BitmapLayout& layout);
