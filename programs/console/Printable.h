#pragma once

#include <QString>

// Text from files and databases as a command-line program prints it: every control character
// (C0, DEL and C1, which hold tab, carriage return, line feed and escape) becomes a space, so that
// a message stays on its one line and nothing in the text can command the terminal.
namespace Console {

QString printable(QString text);

} // namespace Console
