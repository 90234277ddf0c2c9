#pragma once

#include <QByteArray>
#include <QString>

namespace Import {

// The whole content of a source file; throws the error of sourceError naming the file when it
// cannot be read.
QByteArray readSourceFile(const QString& path);

// The bytes of a data file, uncompressed when its name ends in ".dz" or ".gz". Throws as
// readSourceFile, and CompressedDataFault for damaged compressed data, which the caller turns
// into a message naming the first entry whose bytes are lost.
QByteArray readDataFile(const QString& path);

} // namespace Import
