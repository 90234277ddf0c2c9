/*
 * Paints a panel filled with its Button palette colour and up to two one-pixel bevels. Each bevel
 * present is drawn one pixel inside the one before, starting at the widget's edge. setBevels sets
 * contents margins so that children sit inside the drawn bevels.
 */
#include "widgets/BevelPanel.h"

#include <QPainter>

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void BevelPanel::setBevels(Bevel outer, Bevel inner)
{
    m_outer = outer;
    m_inner = inner;
    // One pixel of margin per bevel present; for example, Raised and None give 1.
    const int width = (outer != Bevel::None ? 1 : 0) + (inner != Bevel::None ? 1 : 0);
    setContentsMargins(width, width, width, width);
    update();
}

void BevelPanel::setColor(const QColor& color)
{
    QPalette p = palette();
    // The colour goes into the Button role, which is the background role set in the constructor,
    // so the auto-filled background shows it.
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect frame = rect();
    for (const Bevel bevel : {m_outer, m_inner}) {
        if (bevel == Bevel::None)
            continue;
        // A raised bevel is light at the top and left and dark at the bottom and right; a lowered
        // one swaps the two.
        const QColor topLeft = bevel == Bevel::Raised ? palette().color(QPalette::Light)
                                                      : palette().color(QPalette::Dark);
        const QColor bottomRight = bevel == Bevel::Raised ? palette().color(QPalette::Dark)
                                                          : palette().color(QPalette::Light);
        painter.setPen(topLeft);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        // Only a drawn bevel moves the frame inward, so an inner bevel with no outer one is drawn
        // on the widget's edge.
        frame.adjust(1, 1, -1, -1);
    }
}
