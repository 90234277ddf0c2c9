#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Small bitmap files put together byte by byte for the tests.
namespace Fixture {

QByteArray le16(quint16 value);
QByteArray le32(quint32 value);

// The fields of a long information header; `size` bytes are written, zeros after the 40th.
struct Info {
    qint32 width = 1;
    qint32 height = 1;
    quint16 bitCount = 24;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0;
    quint16 planes = 1;
    quint32 size = 40;
};
QByteArray infoHeader(const Info& info);

// A 12-byte core header.
QByteArray coreHeader(quint16 width, quint16 height, quint16 bitCount, quint16 planes = 1);

// Colour table entries of 4 bytes (blue, green, red, 0), or of 3 for a core header.
QByteArray colourTable(const QList<QRgb>& colours);
QByteArray coreColourTable(const QList<QRgb>& colours);

// Red, green and blue masks of 4 bytes each.
QByteArray masks(quint32 red, quint32 green, quint32 blue);

// Rows of pixel data written in hex, in the order they are stored.
QByteArray rows(const QList<QByteArray>& hexRows);

// A bitmap file: the 14-byte file header "BM" with the right size and offset, then the
// information header and what follows it (masks, colour table, pixels).
QByteArray bitmapFile(const QByteArray& header, const QByteArray& table, const QByteArray& pixels);

// The 8-byte graphic header (count 1, type 0x0100, size of the rest) in front of a file.
QByteArray withGraphicHeader(const QByteArray& file);

// The colours of a picture, row by row from the top, opaque.
QList<QRgb> coloursOf(const QImage& picture);

} // namespace Fixture
