/*
 * Works out the pixels of the result list's rows: a fixed pitch of row height plus a one-pixel
 * line, used to turn heights into rows and to split a row's text between headword and dictionary
 * name.
 */
#include "view/list/ListGeometry.h"

#include <algorithm>

ListGeometry ListGeometry::fromText(int textHeight, int zeroWidth, int displayWidth)
{
    ListGeometry geometry;
    // This comes to textHeight + 3. A text height of 14 gives rows 17 high and a pitch of 18.
    geometry.rowHeight = (textHeight + 2 + 1) * 100 / 100;
    geometry.columnWidth = displayWidth * zeroWidth + 4;
    return geometry;
}

int ListGeometry::rowsShown(int clientHeight) const
{
    // With a pitch of 18, a height of 100 shows 5 rows. A height of 10 still counts as 1.
    return std::max(1, clientHeight / pitch());
}

QRect ListGeometry::textRectIn(const QRect& cell)
{
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.right(), cell.bottom() - 1));
}

int ListGeometry::rowAt(int y, int rowCount) const
{
    if (y < 0)
        return -1;
    // The separating line belongs to the row above it. With a pitch of 18, y = 35 is row 1, and
    // any row at or past rowCount gives -1.
    const int row = y / pitch();
    return row < rowCount ? row : -1;
}

ListGeometry::RowParts ListGeometry::splitForDictionary(const QRect& textRect, int dictionaryWidth)
{
    if (dictionaryWidth <= 0)
        return {textRect, QRect()};
    // Example: a text rect from x 0 to 199 and a name 150 wide. The name gets 100 (half), ending
    // at 195. It starts at 96, and the headword gets 96 - 8 = 88.
    const int width = std::min(dictionaryWidth, textRect.width() / 2);
    const int right = textRect.right() - DictionaryMargin;
    const QRect dictionary(right - width + 1, textRect.top(), width, textRect.height());
    const int headwordWidth = std::max(0, dictionary.left() - DictionaryGap - textRect.left());
    return {QRect(textRect.left(), textRect.top(), headwordWidth, textRect.height()), dictionary};
}
