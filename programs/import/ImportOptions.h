#pragma once

#include "programs/import/SourceFormat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Import {

// What to import, from where, into which database.
struct Options {
    QString databasePath;
    // The chooser's caption of the dictionary to fill; for a Jet database, empty for all of them.
    QString caption;
    // Recognised from the files when not given.
    std::optional<Format> format;
    // Empty the table first, in the same transaction.
    bool replace = false;
    // The program that reads a Jet database in a process of its own, run with the conversion's
    // argument (libmdb may crash or spin on a damaged file); empty to read it in this process.
    QString converterProgram;
    QString sourcePath;
};

struct Result {
    QString table;
    qint64 added = 0;
    QStringList warnings;
};

// Told after each row: the rows done and the rows of the source.
using Progress = std::function<void(qint64 done, qint64 total)>;

} // namespace Import
