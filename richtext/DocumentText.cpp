/*
 * Flattens a document into one line by walking its frames with walkFrame: blocks give their text,
 * tables give their cells row by row, and nested frames recurse. Line separators become spaces and
 * object replacement characters, which hold pictures, are dropped.
 */
#include "richtext/DocumentText.h"

#include "richtext/FrameWalk.h"
#include "richtext/RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace RichText {

namespace {

void appendBlock(const QTextBlock& block, QString& out)
{
    const QString text = block.text();
    for (const QChar c : text) {
        if (c == QChar::LineSeparator)
            out.append(u' ');
        else if (c != QChar::ObjectReplacementCharacter)
            out.append(c);
    }
}

void appendCell(const QTextTableCell& cell, QString& out)
{
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        // Every valid block of a cell is followed by a space, the cell's last one included.
        if (it.currentBlock().isValid()) {
            appendBlock(it.currentBlock(), out);
            out.append(u' ');
        }
    }
}

void appendTable(const QTextTable& table, QString& out)
{
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // cellAt returns the spanning cell for each position it covers; only its top-left
            // position counts, so a merged cell's text appears once.
            if (cell.row() != row || cell.column() != column ||
                cell.format().boolProperty(PaddingCellProperty))
                continue;
            appendCell(cell, out);
        }
    }
}

void appendFrame(const QTextFrame& frame, QString& out)
{
    walkFrame(
        frame, [&](const QTextTable& table) { appendTable(table, out); },
        [&](const QTextFrame& child) { appendFrame(child, out); },
        [&](const QTextBlock& block, bool last) {
            appendBlock(block, out);
            // walkFrame marks the frame's last block, which alone gets no trailing space.
            if (!last)
                out.append(u' ');
        });
}

} // namespace

QString documentPlainText(const QTextDocument& document)
{
    QString out;
    appendFrame(*document.rootFrame(), out);
    return out;
}

} // namespace RichText
