#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The values of the compression field that the reader tells apart.
namespace BitmapCompression {
constexpr quint32 Uncompressed = 0;
constexpr quint32 BitFields = 3;
} // namespace BitmapCompression

// A bitmap file taken apart: the header fields that decoding needs and views into the file of
// the parts that follow each other without gaps.
struct BitmapLayout {
    QByteArrayView infoHeader; // the whole information header as stored
    qint64 width = 0;
    qint64 height = 0; // negative: the top row comes first
    quint16 bitCount = 0;
    quint32 compression = BitmapCompression::Uncompressed;
    QByteArrayView colourMasks; // the 12 bytes after a 40-byte header, when there are any
    QByteArrayView colourTable;
    qsizetype colourEntrySize = 4; // 3 after the 12-byte core header
    QByteArrayView pixels;
};

// Takes a bitmap file (from its 14-byte file header on) apart. Nothing, with `error` set to
// the error's text, when the file is not a bitmap or a part that must be whole is cut short.
std::optional<BitmapLayout> parseBitmapFile(QByteArrayView file, QString& error);

// The bytes of one row of pixels, padded to a multiple of 4; -1 when it does not fit in 64 bits.
qint64 bitmapRowLength(qint64 width, quint16 bitCount);
