#include "view/list/ResultRowDelegate.h"

#include "view/list/ListGeometry.h"
#include "view/list/ResultModel.h"
#include "widgets/LineMetrics.h"

#include <QPainter>

namespace {

const QColor kLineColor(230, 230, 230);

// A colour between the text's and the background's, nearer the text's, for the dictionary's name:
// dark grey on white, still well readable.
QColor dimmed(const QColor& text, const QColor& background)
{
    const auto mix = [](int a, int b) {
        return (a * 3 + b * 2) / 5;
    };
    return QColor(mix(text.red(), background.red()), mix(text.green(), background.green()),
                  mix(text.blue(), background.blue()));
}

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
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    if (selected)
        painter->fillRect(cell, palette.color(QPalette::Highlight));
    painter->setFont(option.font);
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    const QString dictionary = index.data(ResultModel::DictionaryRole).toString();
    const QRect textRect = ListGeometry::textRectIn(cell);
    const LineMetrics lines = LineMetrics::of(option.font);
    painter->setPen(text);
    if (dictionary.isEmpty()) {
        drawTextLine(*painter, textRect, index.data().toString(), lines);
    } else {
        // On the highlight the name keeps the highlighted text's colour, which stays readable.
        drawWithDictionary(*painter, textRect, {index.data().toString(), dictionary},
                           selected ? text : dimmed(text, palette.color(QPalette::Base)), lines);
    }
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
