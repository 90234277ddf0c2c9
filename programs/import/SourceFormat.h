#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>

#include <optional>

namespace Import {

enum class Format { Dictd, StarDict, Tab };

// The format of a --bicim value: "dictd", "stardict" or "tab".
std::optional<Format> formatNamed(const QString& name);

// The format of a source given by any of its files or by their common name without an ending:
// StarDict when the ".ifo" beside it exists, dictd when the ".index" does, else a tab file.
// Throws EngineError when there is no such file.
Format recogniseFormat(const QString& path);

// Reads the source in the given format; its files are found from any of them as above.
Source readSource(const QString& path, Format format);

} // namespace Import
