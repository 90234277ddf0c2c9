#pragma once

#include <QString>

// Where the running program listens for later starts: one name per user and database.
namespace InstanceName {

// A path, or why there is none.
struct Location {
    // Empty when there is no place for it.
    QString path;
    // Why there is none: a phrase for one line on standard error.
    QString problem;
};

// The user's runtime folder: XDG_RUNTIME_DIR, or without it a folder of the user's own below the
// temporary folder, made when missing. It must be a folder (not a link) that the user owns and
// that nobody else may write to, or another user could put a socket or lock of theirs there; the
// program then runs without a socket, and the problem says why.
Location runtimeFolder();

// The database's path with links and "." or ".." resolved, so that every way of naming one
// file gives one path; a file not there yet is named by its folder's resolved path.
QString canonicalPath(const QString& databasePath);

// The socket's path in the runtime folder: "kavrel-" and a hash of the user and the database's
// canonical path, short enough for the length limit of a socket's path.
QString serverName(const QString& runtimeFolder, uint userId, const QString& databasePath);

// The socket's path for the running user and a database, or why there is none.
Location forDatabase(const QString& databasePath);

} // namespace InstanceName
