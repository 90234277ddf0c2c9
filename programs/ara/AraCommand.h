#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// kavrel-ara: looks a word up in the dictionary database and prints the result, one entry a line:
// the headword, a tab and the description as the description pane shows it, in UTF-8; searched
// under a group or the root, each line begins with the entry's dictionary and a tab. The
// database's text is printed as Console::printable makes it: an entry stays on its line and
// nothing in the database can command the terminal. With --oneri it prints instead the headwords
// that the forgiving lookup proposes for the word in one dictionary, one a line, best first.
namespace Ara {

// The exit status of a search and of --oneri alike: something found, nothing found, an error.
enum ExitStatus {
    Found = 0,
    NothingFound = 1,
    Failed = 2,
};

// Runs the command on its arguments (after the program's name); "Kavrel.mdb" is looked up in
// programFolder unless the arguments name a file. A failure is written to err as one line.
int run(const QStringList& arguments, const QString& programFolder, QIODevice& out, QIODevice& err);

} // namespace Ara
