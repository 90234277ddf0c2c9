/*
 * Computes the viewer's frame rectangle from a saved position or from the defaults, with the size
 * scaled for the screen's dpi.
 */
#include "view/viewer/ViewerPlacement.h"

namespace {

int scaled(int length, int dpi)
{
    // The 64-bit product cannot overflow, and the division truncates; for example, 610 at 144 dpi
    // gives 915.
    return int(qint64(length) * dpi / 96);
}

} // namespace

QRect viewerFrameGeometry(const EditorRect& position, const QRect& workArea, int dpi)
{
    const int width = position.width > 0 ? position.width : ViewerDesignSize.width();
    const int height = position.height > 0 ? position.height : ViewerDesignSize.height();
    // A left of 0 or below counts as unset and centres the window; for example, a work width of
    // 1920 and a scaled width of 915 give the work area's left plus 502.
    const int left = position.left >= 1
                         ? position.left
                         : workArea.left() + (workArea.width() - scaled(width, dpi)) / 2;
    const int top = position.top >= 1
                        ? position.top
                        : workArea.top() + (workArea.height() - scaled(height, dpi)) / 2;
    return {left, top, scaled(width, dpi), scaled(height, dpi)};
}
