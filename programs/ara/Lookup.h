#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;

// A word looked up as the main window searches it: the same request through the same engine,
// and each entry's description as the description pane shows it.
namespace Ara {

struct Entry {
    // The caption of the dictionary that the entry is of.
    QString dictionary;
    QString headword;
    // The description pane's text as one line.
    QString description;
};

// Searches the dictionary of a leaf caption, or every dictionary under a group's or the root's
// caption as one result in Turkish order, in the open connection and hands each entry of the
// result to the callback, in the result's order. Throws EngineError when the query fails.
void lookUp(DbConnection& connection, const QString& caption, const QString& word, bool insideWord,
            bool insideDescription, const std::function<void(const Entry&)>& each);

// Derives, in the open connection and its cache, what lookUp reads of the dictionaries of a
// caption: their headword indexes, and the folded texts of their descriptions as lookUp reads
// them when insideDescription. Throws EngineError when a table cannot be read.
void prepare(DbConnection& connection, const QString& caption, bool insideDescription);

// The headwords that --oneri prints at most.
constexpr int MaxSuggestions = 10;

// The headwords that the forgiving lookup proposes for a word in the dictionary of a leaf
// caption, at most limit of them, best first. Throws EngineError when the table cannot be read.
QStringList suggestions(DbConnection& connection, const QString& caption, const QString& word,
                        int limit);

} // namespace Ara
