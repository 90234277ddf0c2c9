/*
 * Integer geometry for one row of the popup's tree, taken from level, row height and text width
 * alone, with no widget state. Painting, hit testing and popup sizing all use these functions.
 * Horizontal places grow by kIndent per level, and vertical places are the row's distance from the
 * top row times the row height.
 */
#include "view/chooser/ChooserTreeLayout.h"

#include <algorithm>

namespace ChooserTreeLayout {

namespace {

// The caption's text starts 3 pixels after the picture, 2 pixels inside its highlighted label.
constexpr int kTextGap = 3;
constexpr int kLabelMargin = 2;

} // namespace

int rowHeight(int fontLineHeight, int iconSize)
{
    return std::max(fontLineHeight, iconSize);
}

int boxSide(int rowHeight)
{
    // The side is always odd. Example: a row height of 16 gives a = 8 and a side of 9; a height of
    // 20 gives 10 and a side of 11.
    const int a = std::max(rowHeight / 2, 8);
    return 2 * (a / 2) + 1;
}

int signInset(int rowHeight)
{
    // Example: a row height of 16 gives an inset of 8 / 4 = 2.
    return std::max(rowHeight / 2, 8) / 4;
}

int rowTop(int row, int topRow, int rowHeight)
{
    return (row - topRow) * rowHeight;
}

QPoint lineCentre(int level, int top, int rowHeight)
{
    return {level * kIndent + kIndent / 2, top + rowHeight / 2};
}

QRect boxRect(int level, int top, int rowHeight)
{
    const int side = boxSide(rowHeight);
    const QPoint centre = lineCentre(level, top, rowHeight);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

int iconLeft(int level)
{
    return (level + 1) * kIndent;
}

int textLeft(int level)
{
    // Example: at level 1, the picture starts at 38 and the text at 38 + 16 + 3 = 57.
    return iconLeft(level) + kIconSize + kTextGap;
}

QRect labelRect(int level, int top, int rowHeight, int textWidth)
{
    return {textLeft(level) - kLabelMargin, top, textWidth + 2 * kLabelMargin, rowHeight};
}

int rowWidth(int level, int textWidth)
{
    return textLeft(level) + textWidth + 6;
}

int rowAt(int y, int topRow, int rowCount, int rowHeight)
{
    // Negative y is rejected here because integer division truncates toward zero, so y = -5 would
    // otherwise map to topRow.
    if (y < 0 || rowHeight <= 0)
        return -1;
    const int row = topRow + y / rowHeight;
    // Example: y 40, row height 16 and topRow 3 give row 5, which becomes -1 unless rowCount is
    // greater than 5.
    return row < rowCount ? row : -1;
}

bool isOnBox(QPoint point, int level, int top, int rowHeight)
{
    return point.x() >= level * kIndent && point.x() < (level + 1) * kIndent && point.y() >= top &&
           point.y() < top + rowHeight;
}

bool isCutOff(int level, int textWidth, int clientWidth)
{
    // A caption counts as cut off once it comes within 4 pixels of the client's right edge.
    return textLeft(level) + textWidth > clientWidth - 4;
}

QRect hintRect(int level, int top, int rowHeight, int textWidth, int textHeight)
{
    const int textTop = top + (rowHeight - textHeight) / 2;
    return {textLeft(level) - 1, textTop - 2, textWidth + 6, textHeight + 2};
}

} // namespace ChooserTreeLayout
