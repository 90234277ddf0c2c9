#pragma once

#include <QString>

// Leaves a UNIX socket file at the path: bound, then closed, so that nothing listens on it.
// False when the path is too long for a socket address or the bind fails.
bool bindSocketFile(const QString& path);
