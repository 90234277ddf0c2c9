#pragma once

#include "data/EngineError.h"

#include <QString>

// The messages of a source that cannot be read: one line naming the file, the entry and the
// fault, "<file>: satır 12 «kitap»: <fault>".
namespace Import {

// "<file>: satır <line>", lines counted from 1.
QString linePlace(const QString& file, qint64 line);
// "<file>: kayıt <record>", records counted from 1.
QString recordPlace(const QString& file, qint64 record);

// The place followed by the headword in guillemets when there is one.
QString entryName(const QString& place, const QString& headword);

// The error for a fault at a place (or a file).
EngineError sourceError(const QString& place, const QString& fault);

} // namespace Import
