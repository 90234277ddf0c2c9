#pragma once

#include "bitmap/BitmapLayout.h"
#include "bitmap/BitmapReadResult.h"

// Makes the picture of a bitmap whose pixels are compressed (run-length coded, or an embedded
// JPEG or PNG): the parts are put together again as a complete bitmap file in memory, which
// Qt's BMP decoder reads.
BitmapReadResult decodeWithPlatform(const BitmapLayout& layout);
