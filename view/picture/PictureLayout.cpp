#include "view/picture/PictureLayout.h"

QRect pictureTarget(const QSize& picture, const QSize& client, bool stretch)
{
    if (stretch)
        return {QPoint(0, 0), client};
    // C++ division truncates towards zero, as the placement asks.
    return {
        QPoint((client.width() - picture.width()) / 2, (client.height() - picture.height()) / 2),
        picture};
}
