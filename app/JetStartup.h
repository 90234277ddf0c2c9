#pragma once

#include <QString>

#include <memory>

class MessageBox;
class QWidget;
class TemporaryCopy;

// The old program's database at start-up: when "Kavrel.mdb" is a Jet file, it is converted once
// into the program's own, with a progress window, before it is opened. The file is read by the
// program run again as a process of its own, which a damaged file may crash or hang.
class JetStartup {
public:
    // The notes of a conversion are told in the message boxes; `converterProgram` is run with the
    // conversion's argument to read the file in a process of its own.
    JetStartup(MessageBox& messages, QString converterProgram);
    // Removes the converted copy of a run whose folder could not be written.
    ~JetStartup();
    JetStartup(const JetStartup&) = delete;
    JetStartup& operator=(const JetStartup&) = delete;

    // The file to open for the database at the path: the path itself, converted first when it
    // is a Jet file (and whatever a conversion killed before its end left beside it cleared), or,
    // when its folder cannot be written, a converted copy for this run in the temporary folder,
    // which the user is told of once. Tables the catalogue does not know, and what the reader
    // found amiss, are told of too. The copies that killed runs left in the temporary folder are
    // cleared first. Throws EngineError with the reason when the file cannot be read or
    // converted, nothing renamed then, and ProcessExit when a termination signal stops the
    // conversion.
    QString databaseToOpen(const QString& path, QWidget* parent);

private:
    MessageBox& m_messages;
    const QString m_converterProgram;
    std::unique_ptr<TemporaryCopy> m_temporary;
};
