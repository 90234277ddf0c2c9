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

    // A row of a result over several dictionaries: its headword, then the name of its dictionary
    // at the right.
    struct RowParts {
        QRect headword;
        QRect dictionary;
    };
    // Splits a row's text rectangle for a dictionary's name this wide: the name keeps a margin
    // from the right edge and takes at most half of the rectangle, the headword the rest but a
    // gap. Without a name (width 0) the headword has it all.
    static RowParts splitForDictionary(const QRect& textRect, int dictionaryWidth);
    static constexpr int DictionaryMargin = 4;
    static constexpr int DictionaryGap = 8;
};
