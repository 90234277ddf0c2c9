/*
 * Fills a document from a stored description: RTF goes through the RTF reader, and anything else
 * is split into plain lines and inserted under a ShownBudget that stops at the bound and appends
 * the cut notice. Links are marked after either path, but not on the failed-to-load text.
 */
#include "richtext/Description.h"

#include "richtext/DocumentLinks.h"
#include "richtext/RtfDocumentBuilder.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace RichText {

namespace {

void fillPlain(QTextDocument& document, const QStringList& lines, const ShownBound& bound)
{
    ShownBudget budget(bound);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Each break between two lines costs one character of the budget before its block is inserted;
    // when none is left the loop ends without an empty trailing paragraph.
    for (qsizetype i = 0; i < lines.size() && !budget.cut(); ++i) {
        if (i > 0) {
            if (!budget.takeCharacter())
                break;
            cursor.insertBlock();
        }
        // show may split a long line into several pieces; breakBefore asks for a new paragraph
        // ahead of a piece.
        budget.show(lines[i], 0, [&](QStringView piece, bool breakBefore) {
            if (breakBefore)
                cursor.insertBlock();
            cursor.insertText(piece.toString());
        });
    }
    cursor.endEditBlock();
    // The notice goes in after the edit block has closed, as its own step.
    if (budget.cut())
        appendCutNotice(document, bound.characters);
}

} // namespace

DescriptionFormat loadDescription(QTextDocument& document, const QVariant& value, const QFont& font,
                                  const ShownBound& bound)
{
    // Undo is off so that loading builds no undo history.
    document.clear();
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    const DescriptionValue description = descriptionValue(value);
    if (const auto rtf = rtfBytes(description)) {
        // When the reader refuses the bytes, the same value is tried again below as plain text.
        if (readRtf(document, viewOf(rtf->first), rtf->second, bound)) {
            markLinks(document);
            return DescriptionFormat::Rtf;
        }
    }
    const QString text = plainTextOf(description);
    if (isEvidentlyBinary(text)) {
        fillPlain(document, {failedToLoadText()}, bound);
        return DescriptionFormat::Failed;
    }
    fillPlain(document, plainTextLines(text, bound.characters), bound);
    markLinks(document);
    return DescriptionFormat::PlainText;
}

} // namespace RichText
