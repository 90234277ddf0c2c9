#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>

namespace Import {

// Reads a StarDict dictionary from its ".ifo" file: the ".idx" (or ".idx.gz") beside it lists
// the headwords with the offset and size of their data in the ".dict" (or ".dict.dz"); the
// ".syn" file is not read. Each field of an entry's data becomes a part: "m" and "t" plain text,
// "g" Pango markup, "h" HTML; fields of other types (sounds, pictures, resource lists, other
// markups) are left out with a warning. Throws EngineError with a one-line message naming the
// file and the entry for a bad ".ifo", a truncated index, an offset past the data, a field
// without its end, invalid UTF-8 or a damaged dictzip chunk.
Source readStarDict(const QString& ifoPath);

} // namespace Import
