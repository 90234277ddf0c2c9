#pragma once

#include <QColor>

class QTextDocument;

// Shows a document's coloured text readably on the surface it is drawn on: a piece whose colour
// does not read on its background shows the readable form of that colour and keeps its own
// beside it, so that what is copied, printed or written comes from the document's own colours.
namespace RichText {

// What a document is drawn on: its background, and the colour of the text without one of its
// own.
struct Surface {
    QColor background;
    QColor text;
};

// Gives every piece that does not read on its background (its own, else the surface's) the
// readable form of its colour; pieces that read show their own colour again. Text without a
// colour of its own follows the surface's text colour and is changed only on a background of its
// own. Returns whether any piece shows a colour other than its own.
bool showReadable(QTextDocument& document, const Surface& surface);

// Gives every piece its own colour back.
void restoreOwnColours(QTextDocument& document);

} // namespace RichText
