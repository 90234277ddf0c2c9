#pragma once

#include "widgets/AccessibleRow.h"

#include <QAccessibleWidget>
#include <QPointer>

class ChooserPopup;

// What screen readers learn of the chooser's popup: a tree whose children are the rows shown in
// it, each with its caption, its place on the screen and the selected state on the highlighted one.
class ChooserTreeAccessible : public QAccessibleWidget {
public:
    explicit ChooserTreeAccessible(ChooserPopup* popup);

    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The interface of a node's row, made once and kept until the popup goes.
    QAccessibleInterface* rowInterface(int node) const;

private:
    ChooserPopup* popup() const;
    // Screen readers hear of the highlight's move and of a change of the rows shown.
    static void highlightShown(ChooserPopup* popup, int previous, int current);
    static void rowsChanged(ChooserPopup* popup);

    mutable AccessibleRowCache m_rows;
};

// One row of the popup's tree.
class ChooserRowAccessible : public AccessibleRow {
public:
    ChooserRowAccessible(ChooserPopup* popup, int node);

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::State state() const override;

    int node() const { return m_node; }

private:
    QPointer<ChooserPopup> m_popup;
    int m_node;
};
