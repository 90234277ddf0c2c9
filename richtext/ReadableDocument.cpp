/*
 * Rewrites every character format of a document so that coloured text reads on its background, and
 * back again. readableFormat decides for each format and stores the piece's own brush under
 * OwnForeground only when it shows another colour. withOwnColour moves that stored brush back into
 * the foreground. ownForeground is the one place that reads a piece's own colour, so calling
 * showReadable again starts from the own colour, not from the one shown last.
 */
#include "richtext/ReadableDocument.h"

#include "richtext/CharFormatRewrite.h"
#include "richtext/ReadableColour.h"

#include <QTextDocument>

namespace RichText {

namespace {

// A piece's own text brush while it shows another colour; Qt::NoBrush for a piece without one.
constexpr int OwnForeground = QTextFormat::UserProperty + 0x4b5b;

QBrush ownForeground(const QTextCharFormat& format)
{
    if (format.hasProperty(OwnForeground))
        return format.brushProperty(OwnForeground);
    // Without a stored brush the current foreground is the piece's own; a format with no
    // foreground gives a default QBrush, whose style is Qt::NoBrush.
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
    // Text with neither a colour nor a background of its own follows the surface and is never
    // changed; withOwnColour only drops a stored colour from an earlier call.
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

} // namespace

bool showReadable(QTextDocument& document, const Surface& surface)
{
    bool changed = false;
    rewriteCharFormats(document, [&](const QTextCharFormat& format) {
        const QTextCharFormat shown = readableFormat(format, surface);
        // Only a format that shows a colour other than its own carries OwnForeground, so this
        // records whether any piece was changed.
        changed = changed || shown.hasProperty(OwnForeground);
        return shown;
    });
    return changed;
}

void restoreOwnColours(QTextDocument& document)
{
    rewriteCharFormats(document, withOwnColour);
}

} // namespace RichText
