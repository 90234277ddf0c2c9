#pragma once

#include <QByteArrayView>

// The bitmap file inside a picture value: what follows the 8-byte graphic header when the value
// starts with one (count 1, type 0x0100, size = value length - 8), else the whole value.
QByteArrayView bitmapFileOf(QByteArrayView value);
