#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

// The converted database of a run whose database folder cannot be written: a file of its own in
// the system's temporary folder, "kavrel-jet-XXXXXX.mdb", which the program holds locked (flock)
// from its making to its removal at the program's end. A copy that no program holds was left by
// one that was killed; the next start clears it.
class TemporaryCopy {
public:
    // Makes a new, empty file in the folder and locks it; throws EngineError.
    explicit TemporaryCopy(const QString& folder);
    // Removes the file, and the lock with it.
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    QString path() const;

    // Removes from the folder the copies that no running program holds, with the journal files
    // beside them: only this user's regular files of the copies' names, never through a link.
    static void clearLeftovers(const QString& folder);

private:
    std::unique_ptr<QTemporaryFile> m_file;
};
