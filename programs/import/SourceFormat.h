#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>

#include <optional>

namespace Import {

enum class Format { Dictd, StarDict, Tab, Mdb };

// The format of a --bicim value: "dictd", "stardict", "tab" or "mdb".
std::optional<Format> formatNamed(const QString& name);

// The format of a source given by any of its files or by their common name without an ending:
// StarDict when the ".ifo" beside it exists, dictd when the ".index" does, a Jet database (the old
// program's) when its first bytes say so, else a tab file.
// Throws EngineError when there is no such file.
Format recogniseFormat(const QString& path);

// Whether the source is a Jet database: in the given format, or when none is given, by its first
// bytes.
bool isJetDatabase(const QString& path, std::optional<Format> format);

// Reads the source in the given format; its files are found from any of them as above. A Jet
// database is not read as entries: see importJetDatabase.
Source readSource(const QString& path, Format format);

} // namespace Import
