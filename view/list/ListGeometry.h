#pragma once

#include <QRect>

// The arithmetic of the result list's rows: every row has the same height and is followed by a
// one-pixel line.
struct ListGeometry {
    int rowHeight = 1;
    int columnWidth = 0;

    // Row height from the font's text height: plus two, plus one for the row lines. The column
    // is displayWidth times the width of "0", plus four.
    static ListGeometry fromText(int textHeight, int zeroWidth, int displayWidth);

    int pitch() const { return rowHeight + 1; }
    // Rows that fit entirely into a height, line included; at least one.
    int rowsShown(int clientHeight) const;
    // The cell of a window row, as wide as the column.
    QRect cellRect(int row) const { return {0, row * pitch(), columnWidth, rowHeight}; }
    // Where a cell's text goes: 2 pixels in from the left and top, 1 pixel above the bottom.
    static QRect textRectIn(const QRect& cell);
    // The window row at a height, or -1 below the rows.
    int rowAt(int y, int rowCount) const;
};
