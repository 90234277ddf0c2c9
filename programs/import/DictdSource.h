#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>

namespace Import {

// Reads a dictd dictionary: the index ("headword<TAB>offset<TAB>length" in base 64, an optional
// fourth field with the headword as written) and the definitions (".dict", or ".dict.dz" in
// dictzip). The information entries ("00-database-...") are left out; when the
// "00-database-mime-header" entry names text/html the definitions are HTML, else plain text.
// Without the fourth field, the headword is the definition's first line when that spells the
// index's headword with its capitals and punctuation. Throws EngineError with a one-line message
// naming the file and the entry for a truncated index, a bad line, an offset past the data, invalid
// UTF-8 or a damaged dictzip chunk.
Source readDictd(const QString& indexPath, const QString& dataPath);

} // namespace Import
