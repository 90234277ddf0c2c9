#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

class ChooserPopup;

// What screen readers learn of the chooser's popup: a tree whose children are the rows shown in
// it, each with its caption, its place on the screen and the selected state on the highlighted one.
class ChooserTreeAccessible : public QAccessibleWidget {
public:
    explicit ChooserTreeAccessible(ChooserPopup* popup);
    ~ChooserTreeAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The interface of a node's row, made once and kept until the popup goes.
    QAccessibleInterface* rowInterface(int node) const;

    static void install();
    static void notifyHighlight(ChooserPopup* popup, int previous, int current);
    static void notifyRowsChanged(ChooserPopup* popup);

private:
    ChooserPopup* popup() const;

    mutable std::map<int, QAccessible::Id> m_rows;
};

// One row of the popup's tree.
class ChooserRowAccessible : public QAccessibleInterface {
public:
    ChooserRowAccessible(ChooserPopup* popup, int node);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;

    int node() const { return m_node; }

private:
    QPointer<ChooserPopup> m_popup;
    int m_node;
};
