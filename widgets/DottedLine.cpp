/*
 * Walks a straight line one pixel at a time and draws only the pixels of one checkerboard parity.
 */
#include "widgets/DottedLine.h"

#include <QPainter>

#include <algorithm>

void drawDottedLine(QPainter& painter, QPoint from, QPoint to, int phase)
{
    const int dx = to.x() == from.x() ? 0 : (to.x() > from.x() ? 1 : -1);
    const int dy = to.y() == from.y() ? 0 : (to.y() > from.y() ? 1 : -1);
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint at(from.x() + i * dx, from.y() + i * dy);
        // From (3,5) to (6,5) with phase 0, only (3,5) and (5,5) get a dot; a phase of 1 picks
        // (4,5) and (6,5) instead.
        if (((at.x() + at.y() + phase) & 1) == 0)
            painter.drawPoint(at);
    }
}
