#pragma once

#include <QRect>
#include <QSize>

// Where the picture pane draws a picture of the given size in a client area: stretched over the
// whole area, or at its own size with its top-left corner at half the difference of the sizes,
// rounded towards zero, so that a picture larger than the area is cut off equally on both sides.
QRect pictureTarget(const QSize& picture, const QSize& client, bool stretch);
