#pragma once

#include <QByteArray>
#include <QString>

// Reading the compressed data files of dictd and StarDict dictionaries (".dict.dz").
namespace Import {

// Compressed data that cannot be read: the offset in the uncompressed data from which the bytes
// are lost (-1 when no place can be named, as for a checksum over the whole file) and the fault.
// For data longer than its limit, the offset is how many bytes had been inflated when inflating
// stopped: past the limit by less than one chunk, or 64 KiB without a chunk table.
struct CompressedDataFault {
    qint64 offset = -1;
    QString fault;
};

// The most bytes that a compressed file may inflate to, and what says so, as a message names
// it: ".ifo dosyasındaki \"idxfilesize\"". A few kilobytes of zeros inflate to gigabytes; what
// the source asks for bounds the memory taken.
struct InflateLimit {
    qint64 bytes = 0;
    QString setBy;
};

// The uncompressed bytes of a gzip file. A dictzip file (gzip with a table of chunks compressed
// one by one in its header) is read chunk by chunk, so that a damaged chunk is named by the
// uncompressed offset where it starts; any other gzip file is read as a stream of members.
// Inflating stops with a fault as soon as the data passes the limit. The checksum and length
// in the trailer are checked. Throws CompressedDataFault.
QByteArray inflateGzip(const QByteArray& file, const InflateLimit& limit);

} // namespace Import
