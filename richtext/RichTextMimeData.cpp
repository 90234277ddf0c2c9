/*
 * Packs a selection into new clipboard data as plain text, HTML and RTF; object replacement
 * characters, which stand for pictures, are stripped from the plain text only.
 */
#include "richtext/RichTextMimeData.h"

#include "richtext/RtfDocumentWriter.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace RichText {

QMimeData* createMimeData(const QTextCursor& selection)
{
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment(selection);
    QString text = fragment.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    data->setHtml(fragment.toHtml());
    data->setData(RtfMimeType, writeRtf(selection));
    return data;
}

} // namespace RichText
