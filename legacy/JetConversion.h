#pragma once

#include "legacy/LegacyDatabase.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Turns a database of the old program into the program's own: a new SQLite file with every table
// of the catalogue, the old file's dictionary tables copied into it row by row, each value as it
// was (the same characters, the same bytes, a null as a null) and each row with its id.
namespace JetConversion {

struct Progress {
    // The chooser's caption of the dictionary being read, its place among those the file holds
    // and its rows done of its rows.
    QString caption;
    int table = 0;
    int tables = 0;
    qint64 done = 0;
    qint64 total = 0;
};

// Told before each table and after each row; returns false to stop the conversion.
using ProgressCallback = std::function<bool(const Progress&)>;

// Raised when the progress callback asks to stop.
struct Stopped {};

struct Outcome {
    // The rows of each dictionary table copied, by table.
    QHash<QString, qint64> rows;
    // The tables of the old file that the catalogue does not know, by their names in the file:
    // not copied, and to be told to the user.
    QStringList unknownTables;
    // What the reader found amiss in the tables copied though it read every row, a sentence each
    // to be told to the user.
    QStringList warnings;
};

// Writes the new file at `target`, which must not exist or be empty, syncs it to the disk and
// checks, with the file opened anew, that each table holds the rows read from the old file. Throws
// EngineError (as DictionaryTables::requireAny when the file is not a database of the old program)
// or Stopped; the caller removes the target after a failure.
Outcome convert(LegacyDatabase& source, const QString& target, const ProgressCallback& progress);

// The caption of a catalogue table; the table's name when the catalogue has none.
QString captionOf(const QString& table);

} // namespace JetConversion
