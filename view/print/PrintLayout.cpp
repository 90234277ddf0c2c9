/*
 * Turns page margins in inches and a printer's pixel geometry into the text rectangle in twips and
 * then device pixels, splits laid-out lines into page ranges, and converts margins to and from
 * thousandths of an inch. pageRectTwips runs each axis through axisSpan, and twipsToDevice turns
 * that result back into pixels. paginate works only from line tops and heights, so it needs no
 * printer.
 */
#include "view/print/PrintLayout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

int pixelsToTwips(int pixels, int dpi)
{
    // A zero or negative dpi gives 0 instead of dividing by zero; for example, 300 pixels at 300
    // dpi give 1440 twips.
    return dpi > 0 ? int(std::lround(double(pixels) * twipsPerInch / dpi)) : 0;
}

int inchesToTwips(double inches)
{
    return int(std::lround(inches * twipsPerInch));
}

// The near and far edge of the text on one axis, in twips from the printable area's start.
struct Span {
    int nearEdge;
    int farEdge;
};

Span axisSpan(double nearMargin, double farMargin, int physicalPixels, int offsetPixels, int dpi)
{
    const int physical = pixelsToTwips(physicalPixels, dpi);
    const int offset = pixelsToTwips(offsetPixels, dpi);
    // The same offset is taken off both ends of the axis, so the printable extent is the physical
    // extent less twice the offset, and never below 0.
    const int printable = std::max(0, physical - 2 * offset);
    // Margins are measured from the paper edge, so subtracting the offset moves them into
    // printable-area coordinates; for example, a 1-inch margin (1440) with a 100-pixel offset at
    // 600 dpi (240) gives 1200.
    int nearEdge = std::max(0, inchesToTwips(nearMargin) - offset);
    // Holding farEdge at or above nearEdge keeps the width from going negative when the two
    // margins overlap.
    int farEdge = std::max(nearEdge, physical - inchesToTwips(farMargin) - offset);
    // Both edges are clamped to the same limit after farEdge >= nearEdge was set, so that order
    // still holds afterwards.
    nearEdge = std::min(nearEdge, printable);
    farEdge = std::min(farEdge, printable);
    return {nearEdge, farEdge};
}

int twipsToPixels(int twips, int dpi)
{
    return int(std::lround(double(twips) * dpi / twipsPerInch));
}

} // namespace

QRect pageRectTwips(const PrintMarginSet& inches, const PrinterGeometry& printer)
{
    const Span x = axisSpan(inches.left, inches.right, printer.physical.width(), printer.offset.x(),
                            printer.dpiX);
    const Span y = axisSpan(inches.top, inches.bottom, printer.physical.height(),
                            printer.offset.y(), printer.dpiY);
    return QRect(x.nearEdge, y.nearEdge, x.farEdge - x.nearEdge, y.farEdge - y.nearEdge);
}

QRect twipsToDevice(const QRect& twips, int dpiX, int dpiY)
{
    const int left = twipsToPixels(twips.x(), dpiX);
    const int top = twipsToPixels(twips.y(), dpiY);
    // The right and bottom edges are converted on their own, not the width, so each edge rounds
    // the same way wherever it appears.
    const int right = twipsToPixels(twips.x() + twips.width(), dpiX);
    const int bottom = twipsToPixels(twips.y() + twips.height(), dpiY);
    return QRect(left, top, right - left, bottom - top);
}

QList<PageRange> paginate(const QList<LineBox>& lines, qreal pageHeight)
{
    QList<PageRange> pages;
    const int total = int(lines.size());
    int next = 0;
    // The do-while makes at least one page even when there are no lines.
    do {
        PageRange page{next, 0};
        if (next < total) {
            const qreal pageTop = lines[next].top;
            // Fit is measured from the page's first line top, so gaps between lines count. For
            // example, with a height of 100 and 40-high lines at 0, 40 and 80, the first two fit,
            // and the third ends at 120 and starts the next page.
            while (next < total && lines[next].top + lines[next].height - pageTop <= pageHeight) {
                ++page.count;
                ++next;
            }
        }
        // An empty page after the first means its first line is taller than the page, so it is not
        // added.
        if (page.count == 0 && !pages.isEmpty())
            break;
        pages.append(page);
        // An empty first page (no lines, or a first line taller than the page) ends pagination
        // after it is added.
        if (page.count == 0)
            break;
    } while (next < total);
    return pages;
}

QMargins marginsToThousandths(const PrintMarginSet& inches)
{
    const auto thousandths = [](double value) {
        // std::lround rounds halves away from zero; for example, 1.25 inches gives 1250.
        return int(std::lround(value * 1000));
    };
    return QMargins(thousandths(inches.left), thousandths(inches.top), thousandths(inches.right),
                    thousandths(inches.bottom));
}

PrintMarginSet marginsFromThousandths(const QMargins& thousandths)
{
    PrintMarginSet inches;
    // Dividing by 1000.0 keeps the fraction, where integer division would drop it.
    inches.left = thousandths.left() / 1000.0;
    inches.top = thousandths.top() / 1000.0;
    inches.right = thousandths.right() / 1000.0;
    inches.bottom = thousandths.bottom() / 1000.0;
    return inches;
}
