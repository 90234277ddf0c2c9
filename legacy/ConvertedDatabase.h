#pragma once

#include "legacy/LegacyDatabase.h"

#include <memory>

// The old program's database as a conversion left it in the program's own format, read as the
// Jet file would be: `tables` are the Jet file's table names and `warnings` what reading it found,
// as the conversion reported them, and the rows of each dictionary table come in the order of
// their ids.
std::unique_ptr<LegacyDatabase>
openConvertedDatabase(const QString& path, const QStringList& tables, const QStringList& warnings);
