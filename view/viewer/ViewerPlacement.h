#pragma once

#include "view/description/RichEditSettings.h"

#include <QRect>
#include <QSize>

// Where the viewer window opens and how large it is, frame included, in screen pixels.

// The window's outer size at 96 dots per inch.
inline constexpr QSize ViewerDesignSize(610, 455);

// Width and height from the position when above 0, else the design size; left and top from the
// position when at least 1, else centred in the work area on that axis (by the scaled size,
// the half rounded towards zero); then width and height scaled by dpi / 96.
QRect viewerFrameGeometry(const EditorRect& position, const QRect& workArea, int dpi);
