#pragma once

#include <QString>

class QTextDocument;

namespace RichText {

// The text of a document as one line, the same that rtfPlainText gives for the RTF it was read
// from: each paragraph, line break and table cell ends with one space (but the last
// paragraph), pictures are left out. The empty paragraph that holds a table's place is not
// counted, nor are padding cells.
QString documentPlainText(const QTextDocument& document);

} // namespace RichText
