#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFont;
class QPainter;
class QRect;
class QSize;

// The height of a line of text as the classic Windows metrics give it: the font's Windows ascent
// and descent from its OS/2 table, scaled to the pixel size. Fonts that ask for their
// typographic metrics (USE_TYPO_METRICS, as Wine's Tahoma does) otherwise report lines too short
// for accented capitals, and rows sized from them cut off the marks of İ, Ü, Ö, Ğ, Ç, Ş and Â.
struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }

    // The metrics of a font, cached per font.
    static LineMetrics of(const QFont& font);
    // The Windows ascent and descent of an OS/2 table, scaled to a pixel size; nothing when the
    // table is too short or the units per em are not positive.
    static std::optional<LineMetrics> fromOs2Table(const QByteArray& os2, int unitsPerEm,
                                                   double pixelSize);
};

// The size of a text wrapped at word boundaries to a width: its widest line, and as many line
// heights as it takes lines. Tabs are expanded as drawTextLine does.
QSize wrappedTextSize(const QFont& font, const QString& text, int width,
                      const LineMetrics& metrics);

// Draws one line of text in the painter's font, left aligned in a rectangle, its baseline the
// line's ascent below the rectangle's top, clipped to the rectangle. Tabs are expanded to every
// eighth width of "x"; "&" is a plain character.
void drawTextLine(QPainter& painter, const QRect& rect, const QString& text,
                  const LineMetrics& metrics);
