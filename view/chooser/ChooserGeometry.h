#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the parts of the closed field lie and where and how large the popup opens. Field
// positions are in the field's own coordinates.
namespace ChooserGeometry {

// The popup shows at most this many rows.
constexpr int kDropDownCount = 21;
// The field's sunken border.
constexpr int kFrameWidth = 2;
// The popup's border.
constexpr int kPopupBorder = 1;

// The area inside the field's border.
QRect innerRect(QSize field);

// As wide as the vertical scroll bar but at least 15 pixels.
int arrowButtonWidth(int scrollBarExtent);
// The arrow button at the right end of the inner area, as high as it.
QRect arrowButtonRect(QSize field, int scrollBarExtent);

// Top left of the caption's picture.
QPoint iconPosition();
// The caption when the field is not focused: after the picture, up to 2 pixels before the arrow.
QRect captionRect(QSize field, int scrollBarExtent);
// The highlighted area of the focused, closed field: up to 1 pixel before the arrow.
QRect focusRect(QSize field, int scrollBarExtent);
// Top left of the caption in the focused, closed field.
QPoint focusedCaptionPosition();

// The popup for `nodeCount` rows of `rowHeight`, the widest row being `widestRow` pixels.
QSize popupSize(QSize field, int rowHeight, int nodeCount, int widestRow, int scrollBarExtent,
                int dropDownCount = kDropDownCount);

// The popup's top left on the screen: below the field, left edges aligned; right edges aligned
// where it would leave the screen on the right; above the field where it would leave it below.
QPoint popupPosition(const QRect& fieldOnScreen, QSize popup, const QRect& screen);

// The first row to show so that `row` is in view, scrolling as little as possible from `top`.
int topRowShowing(int top, int row, int pageRows, int rowCount);

} // namespace ChooserGeometry
