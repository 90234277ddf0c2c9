#include "view/list/ResultRowDelegate.h"

#include "view/list/ListGeometry.h"
#include "widgets/LineMetrics.h"

#include <QPainter>

namespace {

const QColor kLineColor(230, 230, 230);

} // namespace

void ResultRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    if (selected)
        painter->fillRect(cell, palette.color(QPalette::Highlight));
    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    drawTextLine(*painter, ListGeometry::textRectIn(cell), index.data().toString(),
                 LineMetrics::of(option.font));
    const int below = cell.bottom() + 1;
    painter->setPen(kLineColor);
    painter->drawLine(0, below, cell.right(), below);
    if (palette.color(QPalette::Base) != Qt::white && !(selected && focused)) {
        painter->setPen(palette.color(QPalette::Light));
        painter->drawLine(0, cell.top(), cell.right(), cell.top());
    }
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return option.rect.size();
}
