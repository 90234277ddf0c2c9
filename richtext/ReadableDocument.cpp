#include "richtext/ReadableDocument.h"

#include "richtext/ReadableColour.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace RichText {

namespace {

// A piece's own text brush while it shows another colour; Qt::NoBrush for a piece without one.
constexpr int OwnForeground = QTextFormat::UserProperty + 0x4b5b;

QBrush ownForeground(const QTextCharFormat& format)
{
    if (format.hasProperty(OwnForeground))
        return format.brushProperty(OwnForeground);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground() : QBrush();
}

QTextCharFormat withOwnColour(QTextCharFormat format)
{
    const QBrush own = ownForeground(format);
    format.clearProperty(OwnForeground);
    if (own.style() == Qt::NoBrush)
        format.clearForeground();
    else
        format.setForeground(own);
    return format;
}

QTextCharFormat readableFormat(const QTextCharFormat& format, const Surface& surface)
{
    const QBrush own = ownForeground(format);
    const bool ownColour = own.style() != Qt::NoBrush;
    const bool ownBackground = format.background().style() != Qt::NoBrush;
    if (!ownColour && !ownBackground)
        return withOwnColour(format);
    const QColor drawn = ownColour ? own.color() : surface.text;
    const QColor readable =
        readableColour(drawn, ownBackground ? format.background().color() : surface.background);
    if (readable == drawn)
        return withOwnColour(format);
    QTextCharFormat shown = format;
    shown.setProperty(OwnForeground, own);
    shown.setForeground(readable);
    return shown;
}

// Gives each piece of text the format that change makes of its own, in one edit, so that the
// text is laid out again once.
template <typename Change>
void reformat(QTextDocument& document, Change change)
{
    struct Piece {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QTextCharFormat changed = change(format);
            if (changed != format)
                pieces.append(
                    {fragment.position(), fragment.position() + fragment.length(), changed});
        }
    }
    if (pieces.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
}

} // namespace

bool showReadable(QTextDocument& document, const Surface& surface)
{
    bool changed = false;
    reformat(document, [&](const QTextCharFormat& format) {
        const QTextCharFormat shown = readableFormat(format, surface);
        changed = changed || shown.hasProperty(OwnForeground);
        return shown;
    });
    return changed;
}

void restoreOwnColours(QTextDocument& document)
{
    reformat(document, withOwnColour);
}

} // namespace RichText
