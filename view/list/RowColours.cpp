#include "view/list/RowColours.h"

#include "richtext/ReadableColour.h"

#include <QPalette>

namespace {

// The colour parts of the way from one colour to another.
QColor mixed(const QColor& from, const QColor& to, int parts, int of)
{
    const auto mix = [parts, of](int a, int b) {
        return (a * (of - parts) + b * parts + of / 2) / of;
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

RowColours rowColours(const QPalette& palette, bool selected, bool focused)
{
    const QColor base = palette.color(QPalette::Base);
    RowColours colours;
    colours.headword = palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    if (selected)
        colours.fill =
            RichText::readableColour(palette.color(QPalette::Highlight), colours.headword);
    // On the highlight the name keeps the highlighted text's colour, which stays readable; off
    // it, a colour between the text's and the background's, nearer the text's, as long as it
    // reads: dark grey on white.
    colours.dictionary = selected
                             ? colours.headword
                             : RichText::readableColour(mixed(colours.headword, base, 2, 5), base);
    colours.lineBelow = mixed(base, palette.color(QPalette::Text), 1, 10);
    const bool marked = selected && focused;
    if (base != Qt::white && !marked) {
        // On a dark background the light colour, often near white, would glare.
        const QColor light = palette.color(QPalette::Light);
        colours.lineAbove = base.lightnessF() < 0.5 ? mixed(base, light, 1, 5) : light;
    }
    if (marked)
        colours.focusMark =
            RichText::readableColour(colours.headword, *colours.fill, RichText::MarkContrast);
    return colours;
}
