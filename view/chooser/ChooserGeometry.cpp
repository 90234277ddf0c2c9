/*
 * Computes the rectangles of the closed field's parts and the popup's size, position and top row,
 * all from pixel sizes. Every field rectangle is derived from the inner area inside the 2-pixel
 * frame. The arrow button is fixed to that area's right end, and the caption and focus areas end
 * just before it.
 */
#include "view/chooser/ChooserGeometry.h"

#include <algorithm>

namespace ChooserGeometry {

namespace {

// The caption starts after the 16-pixel picture at x = 1 and a 2-pixel gap.
constexpr int kCaptionLeft = 19;
// The focused caption starts one pixel further right than the unfocused one.
constexpr int kFocusedCaptionLeft = 20;

} // namespace

QRect innerRect(QSize field)
{
    return QRect(QPoint(0, 0), field)
        .adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
}

int arrowButtonWidth(int scrollBarExtent)
{
    return std::max(scrollBarExtent, 15);
}

QRect arrowButtonRect(QSize field, int scrollBarExtent)
{
    const QRect inner = innerRect(field);
    const int width = arrowButtonWidth(scrollBarExtent);
    // A 100-pixel field with a 17-pixel scroll bar gives inner.left 2 and x = 2 + 100 - 17 - 4 =
    // 81.
    return {inner.left() + field.width() - width - 4, inner.top(), width, inner.height()};
}

QPoint iconPosition()
{
    return {kFrameWidth + 1, kFrameWidth + 1};
}

QRect captionRect(QSize field, int scrollBarExtent)
{
    const QRect inner = innerRect(field);
    const int right = arrowButtonRect(field, scrollBarExtent).left() - 2;
    return QRect(QPoint(inner.left() + kCaptionLeft, inner.top() + 1),
                 QPoint(right - 1, inner.bottom()));
}

QRect focusRect(QSize field, int scrollBarExtent)
{
    const QRect inner = innerRect(field);
    const int right = arrowButtonRect(field, scrollBarExtent).left() - 1;
    return QRect(inner.topLeft(), QPoint(right - 1, inner.bottom()));
}

QPoint focusedCaptionPosition()
{
    return {kFrameWidth + kFocusedCaptionLeft, kFrameWidth + 1};
}

QSize popupSize(QSize field, int rowHeight, int nodeCount, int widestRow, int scrollBarExtent,
                int dropDownCount)
{
    // With no nodes the popup is as high as the field; otherwise 30 nodes of 16 pixels give
    // min(21, 30) * 16 + 2 = 338.
    const int height = nodeCount > 0
                           ? std::min(dropDownCount, nodeCount) * rowHeight + 2 * kPopupBorder
                           : field.height();
    const int width = std::max(field.width(), widestRow + 2 * kPopupBorder + 2 * scrollBarExtent);
    return {width, height};
}

QPoint popupPosition(const QRect& fieldOnScreen, QSize popup, const QRect& screen)
{
    QPoint at(fieldOnScreen.left(), fieldOnScreen.top() + fieldOnScreen.height());
    if (screen.left() + screen.width() - popup.width() < at.x())
        at.setX(fieldOnScreen.left() + fieldOnScreen.width() - popup.width());
    if (fieldOnScreen.top() + fieldOnScreen.height() + popup.height() >
        screen.top() + screen.height())
        at.setY(fieldOnScreen.top() - popup.height());
    return at;
}

int topRowShowing(int top, int row, int pageRows, int rowCount)
{
    const int page = std::max(pageRows, 1);
    const int lastTop = std::max(rowCount - page, 0);
    // With no row to bring into view, the current top is only kept within [0, lastTop].
    if (row < 0)
        return std::clamp(top, 0, lastTop);
    if (row < top)
        return row;
    if (row >= top + page)
        return std::min(row - page + 1, lastTop);
    return std::clamp(top, 0, lastTop);
}

} // namespace ChooserGeometry
