#pragma once

#include <QString>
#include <QStringList>

// The old program's dictionary tables among the tables of a Jet file: how the start-up's
// conversion and kavrel-import tell a database of the old program from any other Access file.
namespace DictionaryTables {

// The file's name of a catalogue table, or an empty string: Jet compares names without regard to
// letter case.
QString nameIn(const QStringList& fileTables, const QString& table);

// The file's tables that are not tables of the catalogue, in the file's order.
QStringList unknown(const QStringList& fileTables);

// Throws EngineError when the file holds none of the catalogue's tables: it is another Access
// database, not the old program's, and the reason names the tables it holds instead.
void requireAny(const QStringList& fileTables);

} // namespace DictionaryTables
