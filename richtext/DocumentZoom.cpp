/*
 * Zooms a document by scaling its default font and, through rewriteCharFormats, every piece with a
 * pixel size of its own. The unzoomed size is kept in a user property, so each zoom scales from it
 * rather than from a size already scaled, and zoom 100 puts it back and removes the property.
 */
#include "richtext/DocumentZoom.h"

#include "richtext/CharFormatRewrite.h"

#include <QTextDocument>

#include <algorithm>

namespace RichText {

namespace {

// A piece's own pixel size while it is shown at another: 0 for a piece without one.
constexpr int OwnPixelSize = QTextFormat::UserProperty + 0x4b5a;

int scaled(int pixels, int percent)
{
    // Rounds half up and never gives less than 1: 13 px at 150% gives (1950 + 50) / 100 = 20.
    return std::max(1, (pixels * percent + 50) / 100);
}

QFont scaledFont(QFont font, int percent)
{
    // A pixel-sized font is scaled in whole pixels, a point-sized one without rounding; a font
    // with neither stays as it is.
    if (font.pixelSize() > 0)
        font.setPixelSize(scaled(font.pixelSize(), percent));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    return font;
}

// The format of a piece shown at percent of its own size.
QTextCharFormat zoomedFormat(QTextCharFormat format, int percent)
{
    // The stored size comes first, so a piece already zoomed keeps its true size; otherwise its
    // current pixel size, else 0.
    const int own = format.hasProperty(OwnPixelSize) ? format.intProperty(OwnPixelSize)
                    : format.hasProperty(QTextFormat::FontPixelSize)
                        ? format.intProperty(QTextFormat::FontPixelSize)
                        : 0;
    if (percent == 100) {
        format.clearProperty(OwnPixelSize);
        if (own > 0)
            format.setProperty(QTextFormat::FontPixelSize, own);
        else
            format.clearProperty(QTextFormat::FontPixelSize);
        return format;
    }
    // Stored even when 0, marking a piece that follows the default font.
    format.setProperty(OwnPixelSize, own);
    if (own > 0)
        format.setProperty(QTextFormat::FontPixelSize, scaled(own, percent));
    else
        format.clearProperty(QTextFormat::FontPixelSize);
    return format;
}

} // namespace

void setZoom(QTextDocument& document, const QFont& baseFont, int percent)
{
    document.setDefaultFont(scaledFont(baseFont, percent));
    rewriteCharFormats(document, [percent](const QTextCharFormat& format) {
        return zoomedFormat(format, percent);
    });
}

std::unique_ptr<QTextDocument> unzoomedCopy(const QTextDocument& document, const QFont& baseFont)
{
    // The clone is zoomed to 100, which restores each piece's own size and the base font.
    std::unique_ptr<QTextDocument> copy(document.clone());
    setZoom(*copy, baseFont, 100);
    return copy;
}

} // namespace RichText
