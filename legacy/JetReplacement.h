#pragma once

#include "legacy/JetConversion.h"
#include "legacy/TemporaryCopy.h"

#include <QString>

#include <functional>
#include <memory>

// Puts the program's own database in the place of a Jet file of the old program, in steps whose
// order leaves, whenever the program is killed, the untouched original at the database's path
// (perhaps kept beside it already) or the complete converted file there with the original kept
// beside it. A start after a kill clears what the killed one left half done and begins anew.
//
// The files, beside the database "Kavrel.mdb":
//   Kavrel.mdb.yeni         the converted file while it is written and checked
//   Kavrel.mdb.jet          the original's bytes, kept (a hard link, or a copy made whole first
//                           as Kavrel.mdb.jet.yeni and then renamed)
namespace JetReplacement {

enum class Step {
    // The converted file is written, synced and its row counts checked.
    ResultWritten,
    // The original is kept under its second name.
    OriginalKept,
    // The converted file has taken the original's place.
    ResultInPlace,
};

// Told after each step that changed the folder; the tests copy the folder there, as a kill at
// that moment would leave it.
using StepHook = std::function<void(Step)>;

// Writes the converted file of the Jet file at `source` into `target`, which does not exist yet;
// throws as JetConversion::convert.
using Converter = std::function<JetConversion::Outcome(const QString& source, const QString& target,
                                                       const JetConversion::ProgressCallback&)>;

// Reads the Jet file in this process.
JetConversion::Outcome convertHere(const QString& source, const QString& target,
                                   const JetConversion::ProgressCallback& progress);

struct Result {
    // The file to open: the database's path, or with a folder that cannot be written the
    // temporary copy's.
    QString openPath;
    // With a folder that cannot be written, the copy converted for this run, held until the
    // program ends.
    std::unique_ptr<TemporaryCopy> temporary;
    // Whether the converted file was kept at the database's path.
    bool kept = false;
    // Where the original's bytes were kept; empty when nothing was written beside it.
    QString keptOriginal;
    JetConversion::Outcome outcome;
};

QString resultPath(const QString& databasePath);
QString keptOriginalPath(const QString& databasePath);

// Removes what a conversion killed before its end left beside the database.
void clearLeftovers(const QString& databasePath);

// Converts the Jet file at the database's path and puts the result in its place. Throws
// EngineError with the reason (and nothing renamed) when the file cannot be read or the result
// cannot be written, or JetConversion::Stopped.
Result replace(const QString& databasePath, const JetConversion::ProgressCallback& progress,
               const StepHook& afterStep = {}, const Converter& converter = convertHere);

} // namespace JetReplacement
