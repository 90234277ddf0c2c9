#pragma once

#include <QString>

// Where the running program listens for later starts: one name per user and database.
namespace InstanceName {

// The user's runtime folder; when XDG_RUNTIME_DIR is not set, a folder of the user's own below
// the temporary folder, made when missing. Empty when that folder is not safe to use (not the
// user's own, open to others, or a link): the program then runs without a socket.
QString runtimeFolder();

// The database's path with links and "." or ".." resolved, so that every way of naming one
// file gives one path; a file not there yet is named by its folder's resolved path.
QString canonicalPath(const QString& databasePath);

// The socket's path in the runtime folder: "kavrel-" and a hash of the user and the database's
// canonical path, short enough for the length limit of a socket's path.
QString serverName(const QString& runtimeFolder, uint userId, const QString& databasePath);

// The socket's path for the running user and a database; empty without a runtime folder.
QString forDatabase(const QString& databasePath);

} // namespace InstanceName
