/*
 * Keeps the window of shown rows around the current row, within a result's bounds.
 */
#include "view/list/ListWindow.h"

#include <algorithm>

int ListWindow::rowCount(int rows) const
{
    // Example: 30 rows, top 25, size 10 gives 5 rows. A top past the end gives 0.
    return std::clamp(rows - top, 0, size);
}

int ListWindow::scrollTo(int row)
{
    const int oldTop = top;
    if (row < top)
        top = row;
    else if (row >= top + size)
        top = row - size + 1;
    return top - oldTop;
}

void ListWindow::centreOn(int row, int rows)
{
    // With size 10, the row sits 4 rows down. Row 12 of 30 gives top 8. Row 28 is held at top 20.
    top = std::clamp(row - (size - 1) / 2, 0, std::max(0, rows - size));
}

void ListWindow::place(int row, int windowRow, int rows)
{
    if (row < 0) {
        top = 0;
        return;
    }
    top = std::clamp(row - windowRow, 0, std::max(0, rows - size));
    // The clamp can leave the row outside the window, for example when windowRow is beyond size -
    // 1. scrollTo brings it back in.
    scrollTo(row);
}

void ListWindow::resize(int newSize, int rows, int current)
{
    size = std::max(1, newSize);
    // A grown window is pulled back so that it does not run past the result's end.
    top = std::clamp(top, 0, std::max(0, rows - size));
    if (current >= 0)
        scrollTo(current);
}
