#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace BitmapWriter {

// The picture as a plain Windows bitmap file, without the graphic header: the 14-byte file
// header "BM", a 40-byte information header, the colour table and the rows from the bottom up.
// Two-colour pictures are written with 1 bit per pixel and indexed ones with 8, each with its
// colour table; all others with 24 bits. A bitmap holds no transparency: pixels and colours that
// are not opaque are written as drawn over the background. A null picture gives 0 bytes.
QByteArray write(const QImage& picture, const QColor& background = Qt::white);

} // namespace BitmapWriter
