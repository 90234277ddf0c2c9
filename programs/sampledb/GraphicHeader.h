#pragma once

#include <QByteArray>

// Puts the 8-byte graphic header in front of a BMP file: the picture count 1 and the type
// 0x0100, both as 16-bit little-endian numbers, then the BMP length as a 32-bit little-endian
// number. Picture values may carry it; the reader accepts them with or without.
QByteArray withGraphicHeader(const QByteArray& bmp);
