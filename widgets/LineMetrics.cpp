/*
 * Measures line heights from a font's OS/2 Windows metrics and lays out text with them.
 * LineMetrics::of reads the metrics through QRawFont, falls back to QFontMetrics, and caches the
 * result per font key; fromOs2Table does the reading and the scaling. wrappedTextSize and
 * drawTextLine both build a QTextLayout with the same tab stops, so that measured and drawn text
 * agree. Both take line height and baseline from the given metrics rather than from Qt's own line
 * metrics.
 */
#include "widgets/LineMetrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QSize>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Offsets of usWinAscent and usWinDescent, both unsigned 16-bit, big-endian.
constexpr int WinAscentOffset = 74;
constexpr int WinDescentOffset = 76;

int readUint16(const QByteArray& table, int offset)
{
    // Callers must first check that offset + 1 lies inside the table.
    return (static_cast<unsigned char>(table.at(offset)) << 8) |
           static_cast<unsigned char>(table.at(offset + 1));
}

LineMetrics measure(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    // When the raw font is invalid or its OS/2 table is too short, Qt's own ascent and descent are
    // used instead.
    if (raw.isValid()) {
        if (const auto metrics =
                LineMetrics::fromOs2Table(raw.fontTable("OS/2"), raw.unitsPerEm(), raw.pixelSize()))
            return *metrics;
    }
    const QFontMetrics fallback(font);
    return {fallback.ascent(), fallback.descent()};
}

QTextOption lineOption(const QFont& font, QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    // A tab stop is eight widths of "x"; fractional advances are kept.
    option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')));
    return option;
}

} // namespace

LineMetrics LineMetrics::of(const QFont& font)
{
    // Shared by all calls: the first measurement of a font key is kept for the rest of the
    // program.
    static QHash<QString, LineMetrics> cache;
    const QString key = font.key();
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, measure(font));
    return found.value();
}

std::optional<LineMetrics> LineMetrics::fromOs2Table(const QByteArray& os2, int unitsPerEm,
                                                     double pixelSize)
{
    // The descent occupies bytes 76 and 77, so the table needs at least 78 bytes.
    if (os2.size() < WinDescentOffset + 2 || unitsPerEm <= 0)
        return std::nullopt;
    // With 2048 units per em at 13 pixels, a Windows ascent of 2210 gives 2210 × 13 / 2048 ≈
    // 14.03, which rounds to 14.
    const double scale = pixelSize / unitsPerEm;
    return LineMetrics{static_cast<int>(std::lround(readUint16(os2, WinAscentOffset) * scale)),
                       static_cast<int>(std::lround(readUint16(os2, WinDescentOffset) * scale))};
}

QSize wrappedTextSize(const QFont& font, const QString& text, int width, const LineMetrics& metrics)
{
    QTextLayout layout(text, font);
    layout.setTextOption(lineOption(font, QTextOption::WordWrap));
    layout.beginLayout();
    int lines = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    // A text that yields no line still counts as one line tall; the width is rounded up to whole
    // pixels.
    return {int(std::ceil(widest)), std::max(lines, 1) * metrics.height()};
}

void drawTextLine(QPainter& painter, const QRect& rect, const QString& text,
                  const LineMetrics& metrics)
{
    // Laying out against the painter's device measures the font at that device's resolution.
    QTextLayout layout(text, painter.font(), painter.device());
    layout.setTextOption(lineOption(painter.font(), QTextOption::NoWrap));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    if (!line.isValid())
        return;
    // The line's own ascent is Qt's, often fractional: the baseline is placed by the metrics.
    line.setPosition(QPointF(0, -line.ascent()));
    // Saving first keeps the added clip from reaching the caller's later drawing.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // The shift above puts the baseline at the layout's origin, so drawing here puts it exactly
    // metrics.ascent below the top.
    layout.draw(&painter, QPointF(rect.left(), rect.top() + metrics.ascent));
    painter.restore();
}
