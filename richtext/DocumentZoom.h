#pragma once

#include <QFont>

#include <memory>

class QTextDocument;

// Shows a document's text larger or smaller without losing its sizes: each piece of text keeps
// its own size beside the shown one, so sizes go back exactly, and what is copied or printed
// comes from a copy at the normal size.
namespace RichText {

// Scales every text size of the document to percent of its own; the text without a size of its
// own takes baseFont, scaled alike.
void setZoom(QTextDocument& document, const QFont& baseFont, int percent);

// A copy of the document with every text size its own again.
std::unique_ptr<QTextDocument> unzoomedCopy(const QTextDocument& document, const QFont& baseFont);

} // namespace RichText
