#pragma once

#include "richtext/DescriptionValue.h"
#include "richtext/ShownBound.h"

class QFont;
class QTextDocument;
class QVariant;

namespace RichText {

enum class DescriptionFormat { Rtf, PlainText, Failed };

// Puts a description value into the document, which is cleared first. A TEXT value (a string)
// is Unicode; a BLOB value (bytes) is read as UTF-8 when valid, else RTF text bytes go in their
// fonts' code pages and plain text in code page 1254. A zero byte or character ends the value. RTF
// ("{\rtf" at the start) is read as RTF; a value that is not, or that the reader refuses, is plain
// text in the given font, each LF, CR or CR LF breaking a line; evidently binary data shows
// failedToLoadText(). Link texts become links. A null value leaves the document empty. The text
// is shown within the bound: longer paragraphs break, and past the bound it is cut and the cut
// notice follows.
DescriptionFormat loadDescription(QTextDocument& document, const QVariant& value, const QFont& font,
                                  const ShownBound& bound = {});

} // namespace RichText
