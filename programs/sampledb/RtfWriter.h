#pragma once

#include <QString>
#include <QStringList>

// Writes the RTF documents that the dictionary tables hold as descriptions.
namespace Rtf {

// A whole document in Tahoma 10 pt: the headword in bold, colour 1 (navy), with the note
// after it in plain text on the first line, then one paragraph per line.
QString document(const QString& headword, const QStringList& lines, const QString& note = {});

} // namespace Rtf
