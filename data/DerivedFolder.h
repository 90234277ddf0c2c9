#pragma once

#include "data/FileDescriptor.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

// A folder of derived data that is the user's own, held open: each file in it is reached through
// the folder's descriptor and never through a link, so that nothing outside the folder is read,
// written or removed, whatever is planted in it or put in its place. No other user can add to
// such a folder; what it holds was put there by the user's programs.
class DerivedFolder {
public:
    // A regular file of the user in the folder.
    struct File {
        QString name;
        std::int64_t size;
        struct timespec modified;
    };

    // The folder at path, and its parent, each made readable and writable by the user alone when
    // missing; the folders above them are made as usual. Nothing when the folder or its parent is
    // a link or no folder, is another user's or may be written by others: nothing is kept there.
    static std::optional<DerivedFolder> open(const QString& path);

    // A regular file of the user in the folder, opened for reading; not opened when it is a link
    // or anything else. The open does not wait, as it would for a FIFO.
    FileDescriptor openFile(const QString& name) const;

    // Writes the file `name` through `write` into a new file, readable and writable by the user
    // alone and named as temporaryOf() recognises, then, when `check` (if given) finds in the
    // written file what was meant, renames it over `name`: a reader never finds a file half or
    // wrongly written. `check` reads the file through the descriptor that it is given. The new
    // file is removed when `write`, the check or the rename fails.
    bool writeFile(const QString& name, const std::function<bool(QIODevice&)>& write,
                   const std::function<bool(int)>& check = {}) const;

    // The regular files of the user in the folder.
    std::vector<File> files() const;
    void remove(const QString& name) const;

    // The name of the file that a temporary file of writeFile() of this name was written for;
    // empty when the name is not that of a temporary file.
    static QString temporaryOf(const QString& name);

private:
    explicit DerivedFolder(FileDescriptor fd);

    FileDescriptor m_fd;
};
