#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>
#include <QStringList>

namespace Import {

// The headword that an entry is stored under: its text without spaces at either end. A
// headword longer than the column's 50 characters is cut to them, with a warning naming the
// entry and the whole headword: one long headword does not stop a whole dictionary, and the
// entry stays findable by its beginning. An empty headword, or one with a control character,
// throws EngineError naming the entry.
QString storedHeadword(const SourceEntry& entry, QStringList& warnings);

} // namespace Import
