#include "richtext/Description.h"

#include "richtext/DocumentLinks.h"
#include "richtext/RtfDocumentBuilder.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace RichText {

namespace {

void fillPlain(QTextDocument& document, const QStringList& lines)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i]);
    }
    cursor.endEditBlock();
}

} // namespace

DescriptionFormat loadDescription(QTextDocument& document, const QVariant& value, const QFont& font)
{
    document.clear();
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    const DescriptionValue description = descriptionValue(value);
    if (const auto rtf = rtfBytes(description)) {
        if (readRtf(document, viewOf(rtf->first), rtf->second)) {
            markLinks(document);
            return DescriptionFormat::Rtf;
        }
    }
    const QString text = plainTextOf(description);
    if (isEvidentlyBinary(text)) {
        fillPlain(document, {failedToLoadText()});
        return DescriptionFormat::Failed;
    }
    fillPlain(document, plainTextLines(text));
    markLinks(document);
    return DescriptionFormat::PlainText;
}

} // namespace RichText
