#pragma once

#include <QPoint>
#include <QRect>

// Where the parts of one row of the popup's tree lie, in the tree's viewport coordinates. Every
// level, the root level included, has a column for its lines and plus/minus box.
namespace ChooserTreeLayout {

// Indentation per level: the 16-pixel picture and a 3-pixel gap.
constexpr int kIndent = 19;
constexpr int kIconSize = 16;

// One line of the list font or the picture, whichever is higher.
int rowHeight(int fontLineHeight, int iconSize = kIconSize);

// The plus/minus box of a node's line position: its side and the inset of the sign.
int boxSide(int rowHeight);
int signInset(int rowHeight);

int rowTop(int row, int topRow, int rowHeight);
// Centre of the lines and the box of a node at `level` on a row starting at `top`.
QPoint lineCentre(int level, int top, int rowHeight);
QRect boxRect(int level, int top, int rowHeight);
int iconLeft(int level);
// Left edge of the caption's text.
int textLeft(int level);
// The highlighted area behind a caption `textWidth` pixels wide.
QRect labelRect(int level, int top, int rowHeight, int textWidth);
// Width of a row for sizing the popup: the text's left edge, its width and 6 pixels.
int rowWidth(int level, int textWidth);

// The row under a height in the viewport; -1 above the first or below the last row.
int rowAt(int y, int topRow, int rowCount, int rowHeight);
// Whether a point hits the box of a node at `level`: the box's whole column on the row counts,
// as on the platform's tree.
bool isOnBox(QPoint point, int level, int top, int rowHeight);

// Whether a caption ends beyond what the tree shows of its rows.
bool isCutOff(int level, int textWidth, int clientWidth);
// The hint that shows a cut-off caption in full, over the caption's place.
QRect hintRect(int level, int top, int rowHeight, int textWidth, int textHeight);

} // namespace ChooserTreeLayout
