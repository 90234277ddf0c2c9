#pragma once

#include <QTextCharFormat>

#include <functional>

class QTextDocument;

namespace RichText {

// Gives each piece of the document's text the format that `change` makes of its own, in one edit,
// so that the text is laid out again once. Pieces share their formats: each is changed once.
void rewriteCharFormats(QTextDocument& document,
                        const std::function<QTextCharFormat(const QTextCharFormat&)>& change);

} // namespace RichText
