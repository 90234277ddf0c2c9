#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Writes the RTF documents that the dictionary tables hold as descriptions.
namespace Rtf {

// Escapes text for an RTF body in code page 1254: \ { } get a backslash, characters of the
// code page above ASCII become \'hh, every other character becomes \uN? (N a signed 16-bit
// number). Tabs become \tab, other control characters are dropped.
QString escape(QStringView text);

// A whole document in Tahoma 10 pt: the headword in bold, colour 1 (navy), with the note
// after it in plain text on the first line, then one paragraph per line.
QString document(const QString& headword, const QStringList& lines, const QString& note = {});

} // namespace Rtf
