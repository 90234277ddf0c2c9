#pragma once

#include <QStyledItemDelegate>

// Paints a row of the result list into its cell (see RowColours): the highlight of the current
// row, the headword on one line (in a result over several dictionaries with the dictionary's name
// in a dimmer colour at the right), the grey line below the cell, off a white background the light
// line above it, and the current row's dotted focus frame while the list has the keyboard focus.
class ResultRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
