/*
 * Finds the link texts in each block with findLinks and makes them anchors whose target is the
 * text itself, and finds the link under a position. A range that overlaps any anchor fragment is
 * left alone, and each fragment of a new link is styled on its own so that its other format
 * properties survive. linkSpanAt joins adjoining fragments of the same target within one block.
 */
#include "richtext/DocumentLinks.h"

#include "richtext/LinkDetection.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace RichText {

namespace {

// Used only for fragments that have no foreground of their own.
const QColor LinkColor(0, 0, 255);

// A fragment [position, position + length) overlaps the range [from, to) when it starts before to
// and ends after from.
bool holdsLink(const QTextBlock& block, qsizetype start, qsizetype length)
{
    const int from = block.position() + static_cast<int>(start);
    const int to = from + static_cast<int>(length);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() < to && fragment.position() + fragment.length() > from &&
            fragment.charFormat().isAnchor())
            return true;
    }
    return false;
}

// Gives every fragment of the range the link look, each keeping its own colour.
void markRange(QTextDocument& document, const QTextBlock& block, LinkRange range,
               const QString& target)
{
    const int from = block.position() + static_cast<int>(range.start);
    const int to = from + static_cast<int>(range.length);
    // The pieces are gathered before any format is set, since setting formats splits and merges
    // the fragments being walked.
    QList<QPair<int, int>> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = std::max(from, fragment.position());
        const int end = std::min(to, fragment.position() + fragment.length());
        if (start < end)
            pieces.append({start, end});
    }
    QTextCursor cursor(&document);
    for (const auto& [start, end] : pieces) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // With the selection made, the cursor's position is the piece's end, so charFormat reads
        // its last character, which belongs to that fragment.
        QTextCharFormat format = cursor.charFormat();
        applyLinkLook(format, target);
        cursor.setCharFormat(format);
    }
}

} // namespace

void applyLinkLook(QTextCharFormat& format, const QString& target)
{
    format.setAnchor(true);
    format.setAnchorHref(target);
    // An existing underline style, such as a dotted one, is kept.
    if (format.underlineStyle() == QTextCharFormat::NoUnderline)
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        format.setForeground(LinkColor);
}

void markLinks(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const LinkRange& range : findLinks(text)) {
            if (!holdsLink(block, range.start, range.length))
                markRange(document, block, range, text.mid(range.start, range.length));
        }
    }
}

std::optional<LinkSpan> linkSpanAt(const QTextDocument& document, int position)
{
    // A position outside the document has no block and no link.
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    std::optional<LinkSpan> span;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // An anchor without a target does not count as a link.
        const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
        const int end = fragment.position() + fragment.length();
        // A fragment that starts where the current span ends and has the same target lengthens it.
        if (span && link && format.anchorHref() == span->target &&
            span->start + span->length == fragment.position()) {
            span->length = end - span->start;
            continue;
        }
        // The span built so far already reaches past position, so it is the answer or there is
        // none.
        if (span && span->start + span->length > position)
            break;
        // Any other fragment starts afresh: a new span when it is a link, none otherwise.
        span.reset();
        if (link)
            span = LinkSpan{fragment.position(), fragment.length(), format.anchorHref()};
    }
    if (span && span->start <= position && position < span->start + span->length)
        return span;
    return std::nullopt;
}

} // namespace RichText
