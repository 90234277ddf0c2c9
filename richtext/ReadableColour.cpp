#include "richtext/ReadableColour.h"

#include <QPalette>

#include <cmath>
#include <optional>

namespace RichText {

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

// The colour at a lightness, with the hue, saturation and alpha of the colour given, in the
// 8-bit channels it is drawn with.
QColor atLightness(const QColor& hsl, double lightness)
{
    const QColor moved =
        QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
    return QColor::fromRgb(moved.rgba());
}

// The nearest lightness from the colour's toward the target (0 or 1) that reads on the
// background; none when not even the target does. The channels grow with the lightness, so the
// contrast changes in one direction along the way and halving the interval finds the edge.
std::optional<QColor> movedToward(const QColor& hsl, double target, const QColor& background,
                                  double least)
{
    const auto reads = [&](const QColor& candidate) {
        return contrastRatio(candidate, background) >= least;
    };
    if (!reads(atLightness(hsl, target)))
        return std::nullopt;
    double failing = hsl.lightnessF();
    double reading = target;
    // 8-bit channels change at steps of 1/255; 2^-12 is well below that.
    while (std::abs(reading - failing) > 1.0 / 4096) {
        const double middle = (failing + reading) / 2;
        if (reads(atLightness(hsl, middle)))
            reading = middle;
        else
            failing = middle;
    }
    return atLightness(hsl, reading);
}

double lightnessDistance(const QColor& first, const QColor& second)
{
    return std::abs(first.toHsl().lightnessF() - second.toHsl().lightnessF());
}

} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableColour(const QColor& colour, const QColor& background, double least)
{
    if (contrastRatio(colour, background) >= least)
        return colour;
    const QColor hsl = colour.toHsl();
    const std::optional<QColor> lighter = movedToward(hsl, 1.0, background, least);
    const std::optional<QColor> darker = movedToward(hsl, 0.0, background, least);
    // Against any background black or white reaches at least the square root of 21, about 4.58,
    // more than either contrast asked for.
    if (lighter && darker) {
        const double up = lightnessDistance(*lighter, colour);
        return up <= lightnessDistance(*darker, colour) ? *lighter : *darker;
    }
    return lighter ? *lighter : *darker;
}

QColor readableHighlight(const QPalette& palette)
{
    return readableColour(palette.color(QPalette::Highlight),
                          palette.color(QPalette::HighlightedText));
}

} // namespace RichText
