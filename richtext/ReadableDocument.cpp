#include "richtext/ReadableDocument.h"

#include "richtext/ReadableColour.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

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
// text is laid out again once. Pieces share their formats: each format is changed once.
template <typename Change>
void reformat(QTextDocument& document, Change change)
{
    struct Piece {
        int start;
        int end;
        QTextCharFormat format;
    };
    // By the document's index of a format, its changed format; none when it stays as it is.
    QHash<int, std::optional<QTextCharFormat>> changes;
    QList<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto known = changes.constFind(fragment.charFormatIndex());
            if (known == changes.cend()) {
                const QTextCharFormat format = fragment.charFormat();
                const QTextCharFormat changed = change(format);
                known = changes.insert(fragment.charFormatIndex(),
                                       changed != format ? std::optional(changed) : std::nullopt);
            }
            if (known->has_value())
                pieces.append(
                    {fragment.position(), fragment.position() + fragment.length(), **known});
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
