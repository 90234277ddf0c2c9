#pragma once

#include <QString>

class QTextDocument;

namespace RichText {

struct FindFlags {
    bool matchCase = false;
    bool wholeWord = false;
};

// The first match of needle in text that starts at or after from and ends at or before to
// (-1: the end of the text), or -1; an empty needle matches nothing. Without matchCase, I, ı, İ
// and i are one letter and every other letter compares by Unicode simple case folding; with it
// the comparison is exact. A match is as long as the needle in UTF-16 units. wholeWord: the
// match starts and ends at word boundaries of the whole text (ICU's word break rules).
qsizetype findText(QStringView text, QStringView needle, qsizetype from, qsizetype to,
                   FindFlags flags);

// The text of a document as its cursor positions see it, one character per position
// (QTextDocument::characterAt): a match's index in it is a cursor position.
QString documentPositionText(const QTextDocument& document);

} // namespace RichText
