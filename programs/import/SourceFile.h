#pragma once

#include "data/EngineError.h"
#include "programs/import/Dictzip.h"

#include <QByteArray>
#include <QString>

namespace Import {

// The error for a path that names no regular file: a missing file, a folder, a device or a pipe.
EngineError missingFileError(const QString& path);

// The whole content of a source file; throws the error of sourceError naming the file when it
// cannot be read. Only regular files (or links to them) are read: the file is opened without
// waiting, so that a pipe cannot hold the import, and a device such as /dev/zero is refused
// before it is read.
QByteArray readSourceFile(const QString& path);

// The bytes of a data file, uncompressed when its name ends in ".dz" or ".gz", where inflating
// past the limit is a fault. Throws as readSourceFile, and CompressedDataFault for damaged or
// too long compressed data, which the caller turns into a message naming the first entry whose
// bytes are lost.
QByteArray readDataFile(const QString& path, const InflateLimit& limit);

// The limit of a data file read through its index: the farthest end of an entry's bytes.
InflateLimit indexedDataLimit(qint64 farthestEnd);

} // namespace Import
