#pragma once

#include <QString>

class QTextCharFormat;
class QTextDocument;

namespace RichText {

// Gives a format the look and target of a link: an anchor to target, underlined, and in the
// link colour unless it has a colour of its own.
void applyLinkLook(QTextCharFormat& format, const QString& target);

// Makes every link text of the document (findLinks) a link to its own text, as a rich edit
// control's automatic URL detection did; text that already is a link stays as it is.
void markLinks(QTextDocument& document);

} // namespace RichText
