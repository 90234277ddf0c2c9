#pragma once

#include <QString>

#include <optional>

class QTextCharFormat;
class QTextDocument;

namespace RichText {

// Gives a format the look and target of a link: an anchor to target, underlined, and in the
// link colour unless it has a colour of its own.
void applyLinkLook(QTextCharFormat& format, const QString& target);

// Makes every link text of the document (findLinks) a link to its own text, as a rich edit
// control's automatic URL detection did; text that already is a link stays as it is.
void markLinks(QTextDocument& document);

// A link of a document: its characters and the target it opens.
struct LinkSpan {
    int start = 0;
    int length = 0;
    QString target;
};

// The link whose characters include the one at position, joining the neighbouring fragments of
// the same link; none when that character is not part of a link.
std::optional<LinkSpan> linkSpanAt(const QTextDocument& document, int position);

} // namespace RichText
