#pragma once

#include <QColor>

class QPalette;

// Keeps text readable on its background: the contrast of two colours by the relative luminance
// of sRGB, and the nearest colour of the same hue that reaches the contrast text needs.
namespace RichText {

// The least contrast that text keeps against its background.
inline constexpr double ReadableContrast = 4.5;
// The least contrast of a mark that is not text, such as a focus frame.
inline constexpr double MarkContrast = 3.0;

// The contrast ratio of two colours, from 1 (the same luminance) to 21 (black and white).
double contrastRatio(const QColor& first, const QColor& second);

// The colour itself when it keeps the least contrast against the background; else the colour
// with its lightness moved, hue and saturation kept, by the least that reaches it, toward white
// or black, whichever is nearer of those that reach it.
QColor readableColour(const QColor& colour, const QColor& background,
                      double least = ReadableContrast);

// The background of highlighted text: the palette's highlight, or where its highlighted text does
// not read on it, the highlight moved by the least that lets it.
QColor readableHighlight(const QPalette& palette);

} // namespace RichText
