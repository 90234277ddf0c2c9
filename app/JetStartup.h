#pragma once

#include <QString>

class QWidget;

// The old program's database at start-up: when "Kavrel.mdb" is a Jet file, it is converted once
// into the program's own, with a progress window, before it is opened.
class JetStartup {
public:
    JetStartup() = default;
    // Removes the converted file of a run whose folder could not be written.
    ~JetStartup();
    JetStartup(const JetStartup&) = delete;
    JetStartup& operator=(const JetStartup&) = delete;

    // The file to open for the database at the path: the path itself, converted first when it
    // is a Jet file (and whatever a conversion killed before its end left beside it cleared), or,
    // when its folder cannot be written, a converted copy for this run, which the user is told
    // of once. Tables the catalogue does not know are told of too. Throws EngineError with the
    // reason when the file cannot be read or converted; nothing is renamed then.
    QString databaseToOpen(const QString& path, QWidget* parent);

private:
    QString m_temporary;
};
