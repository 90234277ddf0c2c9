#pragma once

#include <QString>

// Runs one SQL text through the sqlite3 command on a database file, as another program that
// writes it would; gives sqlite3's complaint, or nothing when it succeeded.
QString runSqlite3(const QString& path, const QString& sql);
