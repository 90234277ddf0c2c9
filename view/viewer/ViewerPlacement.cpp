#include "view/viewer/ViewerPlacement.h"

namespace {

int scaled(int length, int dpi)
{
    return int(qint64(length) * dpi / 96);
}

} // namespace

QRect viewerFrameGeometry(const EditorRect& position, const QRect& workArea, int dpi)
{
    const int width = position.Width > 0 ? position.Width : ViewerDesignSize.width();
    const int height = position.Height > 0 ? position.Height : ViewerDesignSize.height();
    const int left = position.Left >= 1
                         ? position.Left
                         : workArea.left() + (workArea.width() - scaled(width, dpi)) / 2;
    const int top = position.Top >= 1
                        ? position.Top
                        : workArea.top() + (workArea.height() - scaled(height, dpi)) / 2;
    return {left, top, scaled(width, dpi), scaled(height, dpi)};
}
