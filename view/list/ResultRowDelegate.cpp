#include "view/list/ResultRowDelegate.h"

#include "view/list/ListGeometry.h"
#include "view/list/ResultModel.h"
#include "view/list/RowColours.h"
#include "widgets/DottedLine.h"
#include "widgets/LineMetrics.h"

#include <QPainter>

namespace {

// A row's two texts: its headword and the name of its dictionary.
struct RowTexts {
    QString headword;
    QString dictionary;
};

// The headword in the painter's font and pen, and the dictionary's name at the right in the
// regular weight, so that the headword stands out, and in the name's colour.
void drawWithDictionary(QPainter& painter, const QRect& textRect, const RowTexts& texts,
                        const QColor& nameColour, const LineMetrics& lines)
{
    QFont nameFont = painter.font();
    nameFont.setBold(false);
    const QFontMetrics metrics(nameFont, painter.device());
    const int nameWidth = metrics.horizontalAdvance(texts.dictionary);
    const ListGeometry::RowParts parts = ListGeometry::splitForDictionary(textRect, nameWidth);
    drawTextLine(painter, parts.headword, texts.headword, lines);
    painter.setFont(nameFont);
    painter.setPen(nameColour);
    // Elided only when cut: at its own width elidedText may already drop a letter.
    const int room = parts.dictionary.width();
    drawTextLine(painter, parts.dictionary.adjusted(0, 0, 1, 0),
                 room < nameWidth ? metrics.elidedText(texts.dictionary, Qt::ElideRight, room)
                                  : texts.dictionary,
                 lines);
}

} // namespace

void ResultRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const RowColours colours =
        rowColours(palette, selected, option.state.testFlag(QStyle::State_HasFocus));
    if (colours.fill)
        painter->fillRect(cell, *colours.fill);
    painter->setFont(option.font);
    const QString dictionary = index.data(ResultModel::DictionaryRole).toString();
    const QRect textRect = ListGeometry::textRectIn(cell);
    const LineMetrics lines = LineMetrics::of(option.font);
    painter->setPen(colours.headword);
    if (dictionary.isEmpty())
        drawTextLine(*painter, textRect, index.data().toString(), lines);
    else
        drawWithDictionary(*painter, textRect, {index.data().toString(), dictionary},
                           colours.dictionary, lines);
    const int below = cell.bottom() + 1;
    painter->setPen(colours.lineBelow);
    painter->drawLine(0, below, cell.right(), below);
    if (colours.lineAbove) {
        painter->setPen(*colours.lineAbove);
        painter->drawLine(0, cell.top(), cell.right(), cell.top());
    }
    if (colours.focusMark) {
        // A dotted frame along the row's edges, as focus rectangles are drawn.
        painter->setPen(*colours.focusMark);
        const QRect frame(0, cell.top(), cell.right() + 1, cell.height());
        drawDottedLine(*painter, frame.topLeft(), frame.topRight());
        drawDottedLine(*painter, frame.bottomLeft(), frame.bottomRight());
        drawDottedLine(*painter, frame.topLeft(), frame.bottomLeft());
        drawDottedLine(*painter, frame.topRight(), frame.bottomRight());
    }
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return option.rect.size();
}
