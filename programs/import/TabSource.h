#pragma once

#include "programs/import/SourceEntry.h"

#include <QString>

namespace Import {

// Reads a UTF-8 text file of "headword<TAB>description" lines, each ended by LF, CRLF or a lone
// CR. In the description "\n" stands for a line break, "\t" for a tab and "\\" for a backslash.
// A description that holds HTML tags (<b>, <br>, <p>, <span ...> and the like) is HTML, any other
// is plain text. Blank lines are left out. Throws EngineError naming the file and the line for
// invalid UTF-8 or a line without a tab.
Source readTab(const QString& path);

// Whether a description holds an HTML tag that a text document knows.
bool looksLikeHtml(const QString& text);

} // namespace Import
