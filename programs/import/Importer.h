#pragma once

#include "programs/import/ImportOptions.h"
#include "programs/import/StopCheck.h"

namespace Import {

// Imports a dictionary into the table of a catalogue caption. The whole source is read and
// checked before the database file is opened; the rows then go in one transaction, which a
// failure or a stop rolls back, leaving the file as it was. `stop` is asked after the source is
// read, before each entry, between the steps of turning an entry into RTF and last just before
// the commit: once it says to stop, nothing is written. Throws EngineError with a one-line
// message, or Interrupted.
Result importDictionary(const Options& options, const Progress& progress, const StopCheck& stop);

} // namespace Import
