/*
 * A label with a pointing-hand cursor that emits clicked when the left button is released inside
 * its rectangle.
 */
#include "widgets/ClickableImage.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the rectangle after a press inside gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
