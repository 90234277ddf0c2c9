/*
 * Decides which file the program opens at start. A path that is not a Jet file is returned
 * untouched. A Jet file is first checked, then converted by the converter program in a separate
 * process under a progress window, and its notes are told in one message box. The progress
 * callback both draws the window and polls for a termination signal, so a signal ends the run as a
 * ProcessExit that carries that signal's exit status.
 */
#include "app/JetStartup.h"

#include "app/ConversionWindow.h"
#include "app/ProcessExit.h"
#include "app/TerminationSignals.h"
#include "data/EngineError.h"
#include "legacy/ConversionProcess.h"
#include "legacy/JetHeader.h"
#include "legacy/JetReplacement.h"
#include "legacy/TemporaryCopy.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramName.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

JetStartup::JetStartup(MessageBox& messages, QString converterProgram)
    : m_messages(messages)
    , m_converterProgram(std::move(converterProgram))
{
}

JetStartup::~JetStartup() = default;

QString JetStartup::databaseToOpen(const QString& path, QWidget* parent)
{
    // Runs before the Jet check, so the leftovers are cleared on every start, whether or not the
    // file is a Jet file.
    TemporaryCopy::clearLeftovers(QDir::tempPath());
    if (!JetHeader::isJetFile(path))
        return path;
    const QString problem = JetHeader::problem(path);
    if (!problem.isEmpty())
        throw EngineError(problem);

    JetReplacement::Result result;
    try {
        ConversionWindow window(parent);
        result = JetReplacement::replace(
            path,
            [&](const JetConversion::Progress& progress) {
                window.show(progress.caption, progress.table, progress.tables, progress.done,
                            progress.total);
                // Returning false asks the conversion to stop; any received signal does this, and
                // the stop arrives here as JetConversion::Stopped.
                return TerminationSignals::received() == 0;
            },
            {},
            [&](const QString& source, const QString& target,
                const JetConversion::ProgressCallback& progress) {
                return ConversionProcess::convert(m_converterProgram, source, target, progress);
            });
    } catch (const JetConversion::Stopped&) {
        throw ProcessExit{TerminationSignals::exitStatus(TerminationSignals::received())};
    } catch (const EngineError&) {
        // Ctrl+C reaches the converting child too, which may end before the stop is asked for.
        if (TerminationSignals::received() != 0)
            throw ProcessExit{TerminationSignals::exitStatus(TerminationSignals::received())};
        // With no signal received, the engine's own error goes to the caller unchanged.
        throw;
    }
    QStringList notes;
    if (!result.kept) {
        // Held in the member so that the copy outlives this call while the database is open from
        // it.
        m_temporary = std::move(result.temporary);
        notes.append(QStringLiteral("Eski Kavrel veritabanı dönüştürüldü, ancak klasörüne "
                                    "yazılamadığı için sonuç saklanamadı: Kavrel bu oturumda "
                                    "geçici bir kopyayla açılıyor."));
    }
    if (!result.outcome.unknownTables.isEmpty())
        notes.append(QStringLiteral("Kavrel'in tanımadığı şu tablolar aktarılmadı: %1. Özgün "
                                    "dosya %2 olarak duruyor.")
                         .arg(result.outcome.unknownTables.join(QStringLiteral(", ")),
                              QFileInfo(result.kept ? result.keptOriginal : path).fileName()));
    notes.append(result.outcome.warnings);
    if (!notes.isEmpty())
        m_messages.show(parent, programName(), notes.join(QStringLiteral("\n\n")),
                        MessageBox::Icon::Information, MessageBox::Ok, MessageBox::Ok);
    return result.openPath;
}
