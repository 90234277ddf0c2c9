#pragma once

#include "programs/import/ImportOptions.h"
#include "programs/import/StopCheck.h"

namespace Import {

// Imports the dictionary tables of a Jet 4.0 database of the old program: the one of the
// options' caption, or with none every table of the catalogue that the file holds, each into the
// same table of the target, in one transaction. The descriptions are RTF already and go in as
// they are, with the kind and the picture of each entry. The file's tables that the catalogue
// does not know are named in the warnings. The caption, when given, is one of the catalogue's.
// Throws as importDictionary.
Result importJetDatabase(const Options& options, const Progress& progress, const StopCheck& stop);

} // namespace Import
