#pragma once

#include "view/description/RichEditSettings.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of printing a text: where the text goes on the paper and which lines go on
// which page. No printer or display is needed.

inline constexpr int twipsPerInch = 1440;

// A printer's paper in device pixels: its resolution on each axis, the physical paper size and
// the printing offset, where the printable area starts on each axis.
struct PrinterGeometry {
    int dpiX = 0;
    int dpiY = 0;
    QSize physical;
    QPoint offset;
};

// The rectangle the text is printed into, in twips, in the printable area's coordinates. Each
// margin is measured from the physical paper edge; left and top are at least 0, right at least
// left, bottom at least top, and no edge lies beyond the printable extent of its axis (physical
// extent less twice the offset). The rectangle's right and bottom edges are x() + width() and
// y() + height(). Horizontal lengths use dpiX, vertical lengths dpiY.
QRect pageRectTwips(const PrintMarginSet& inches, const PrinterGeometry& printer);

// The same rectangle in the printer's device pixels.
QRect twipsToDevice(const QRect& twips, int dpiX, int dpiY);

// One laid-out line of a text, in the units of the page it is printed on.
struct LineBox {
    qreal top = 0;
    qreal height = 0;
};

// The lines [first, first + count) of one printed page.
struct PageRange {
    int first = 0;
    int count = 0;

    bool operator==(const PageRange&) const = default;
};

// Splits lines, in order from the top of the text, into pages of the given height: each page
// takes lines until the next one no longer fits below the page's first line. There is always a
// first page, empty when the text is (so the header and footer are still printed). Pagination
// stops when the text is used up or when a page would make no progress because its first line
// is taller than the page; the lines from there on are not printed.
QList<PageRange> paginate(const QList<LineBox>& lines, qreal pageHeight);

// The margins as the page-setup dialog shows them, in thousandths of an inch, rounded to the
// nearest thousandth (halves away from zero), and back to inches.
QMargins marginsToThousandths(const PrintMarginSet& inches);
PrintMarginSet marginsFromThousandths(const QMargins& thousandths);
