#pragma once

#include <QByteArray>
#include <QString>

// Reading the compressed data files of dictd and StarDict dictionaries (".dict.dz").
namespace Import {

// Compressed data that cannot be read: the offset in the uncompressed data from which the bytes
// are lost (-1 when no place can be named, as for a checksum over the whole file) and the fault.
struct CompressedDataFault {
    qint64 offset = -1;
    QString fault;
};

// The uncompressed bytes of a gzip file. A dictzip file (gzip with a table of chunks compressed
// one by one in its header) is read chunk by chunk, so that a damaged chunk is named by the
// uncompressed offset where it starts; any other gzip file is read as a stream of members.
// The checksum and length in the trailer are checked. Throws CompressedDataFault.
QByteArray inflateGzip(const QByteArray& file);

} // namespace Import
