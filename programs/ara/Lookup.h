#pragma once

#include <QString>

#include <functional>

class DbConnection;

// A word looked up as the main window searches it: the same query text through the same engine,
// and each entry's description as the description pane shows it.
namespace Ara {

struct Entry {
    QString headword;
    // The description pane's text as one line.
    QString description;
};

// The connection string that opens a database file for reading only; throws EngineError for a
// file name that it cannot hold.
QString readOnlyConnectionString(const QString& file);

// Searches the dictionary of a leaf caption in the open connection and hands each entry of the
// result to the callback, in the result's order. Throws EngineError when the query fails.
void lookUp(DbConnection& connection, const QString& caption, const QString& word, bool insideWord,
            bool insideDescription, const std::function<void(const Entry&)>& each);

} // namespace Ara
