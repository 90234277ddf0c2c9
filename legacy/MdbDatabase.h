#pragma once

#include "legacy/LegacyDatabase.h"

#include <memory>

// Opens a Jet 4.0 file through mdbtools' libmdb once its header has been checked; throws
// EngineError with the reason when the file is not one that can be read.
std::unique_ptr<LegacyDatabase> openJetDatabase(const QString& path);
