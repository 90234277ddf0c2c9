/*
 * Shows the chooser popup to Qt accessibility as a tree whose children are only the rows scrolled
 * into view: child i is the node on visible row topRow + i. Row interfaces keep just the popup
 * pointer and a node index, so their name, rectangle and state are read from the chooser state on
 * every query. Two static handlers, connected in the constructor, pass the popup's highlight moves
 * and row changes on as accessibility events, and they do so only while accessibility is active
 * and the popup is visible.
 */
#include "view/chooser/ChooserTreeAccessible.h"

#include "view/chooser/ChooserPopup.h"
#include "view/chooser/ChooserState.h"

ChooserTreeAccessible::ChooserTreeAccessible(ChooserPopup* popup)
    : QAccessibleWidget(popup, QAccessible::Tree)
{
    // The popup is the context object, so the connections end with it. The lambdas capture the
    // popup rather than this, and the handlers look the interface up again.
    QObject::connect(
        popup, &ChooserPopup::highlightShown, popup,
        [popup](int previous, int current) { highlightShown(popup, previous, current); });
    QObject::connect(popup, &ChooserPopup::rowsChanged, popup, [popup] { rowsChanged(popup); });
}

QAccessibleInterface* ChooserTreeAccessible::factory(const QString& className, QObject* object)
{
    // Anything that is not this popup class gets null, so this factory builds no interface for
    // other objects.
    if (className == QLatin1String("ChooserPopup") && object && object->isWidgetType())
        return new ChooserTreeAccessible(static_cast<ChooserPopup*>(object));
    return nullptr;
}

ChooserPopup* ChooserTreeAccessible::popup() const
{
    return static_cast<ChooserPopup*>(widget());
}

int ChooserTreeAccessible::childCount() const
{
    // A hidden popup reports no children.
    return popup()->isVisible() ? popup()->shownRowCount() : 0;
}

QAccessibleInterface* ChooserTreeAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const std::vector<int>& rows = popup()->state()->tree().visibleRows();
    // Example: with topRow 5, child 2 is the node at visibleRows[7].
    return rowInterface(rows.at(size_t(popup()->topRow() + index)));
}

int ChooserTreeAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || child->role() != QAccessible::TreeItem)
        return -1;
    // A TreeItem role is taken to mean a row interface made by rowInterface.
    const int node = static_cast<const ChooserRowAccessible*>(child)->node();
    // Example: rowOf 3 with topRow 5 gives -2, which is rejected. A node hidden by a collapsed
    // ancestor has rowOf -1 and is rejected the same way.
    const int index = popup()->state()->tree().rowOf(node) - popup()->topRow();
    return index >= 0 && index < childCount() ? index : -1;
}

QAccessibleInterface* ChooserTreeAccessible::childAt(int x, int y) const
{
    // The arguments are screen coordinates, so they are mapped into the viewport before the bounds
    // test.
    const QPoint at = popup()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!popup()->viewport()->rect().contains(at))
        return nullptr;
    const int node = popup()->nodeAt(at);
    return node >= 0 ? rowInterface(node) : nullptr;
}

QAccessibleInterface* ChooserTreeAccessible::rowInterface(int node) const
{
    return m_rows.row(node, [&] { return new ChooserRowAccessible(popup(), node); });
}

void ChooserTreeAccessible::highlightShown(ChooserPopup* popup, int previous, int current)
{
    if (!QAccessible::isActive() || !popup->isVisible())
        return;
    // The handler is static and gets only the popup, so the popup's interface is fetched to reach
    // its row cache.
    auto* tree = static_cast<ChooserTreeAccessible*>(QAccessible::queryAccessibleInterface(popup));
    QAccessible::State selected;
    selected.selected = true;
    // Both rows get a change of the selected state, one losing it and one gaining it. A -1 means
    // no highlight and is skipped.
    for (const int node : {previous, current}) {
        if (node < 0)
            continue;
        QAccessibleStateChangeEvent change(tree->rowInterface(node), selected);
        QAccessible::updateAccessibility(&change);
    }
    if (current >= 0) {
        // Only the newly highlighted row is announced as the selection.
        QAccessibleEvent selection(tree->rowInterface(current), QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

void ChooserTreeAccessible::rowsChanged(ChooserPopup* popup)
{
    if (!QAccessible::isActive() || !popup->isVisible())
        return;
    // Expanding or collapsing shifts which node sits at each child index, so clients are told to
    // read the children again.
    QAccessibleEvent reorder(popup, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

ChooserRowAccessible::ChooserRowAccessible(ChooserPopup* popup, int node)
    : AccessibleRow(popup, QAccessible::TreeItem)
    , m_popup(popup)
    , m_node(node)
{
}

QString ChooserRowAccessible::text(QAccessible::Text t) const
{
    // The QPointer becomes null once the popup is destroyed, so a row that outlives it answers
    // with nothing. Only the Name text is given.
    if (!m_popup || t != QAccessible::Name)
        return {};
    return m_popup->state()->tree().node(m_node).caption;
}

QRect ChooserRowAccessible::rect() const
{
    if (!m_popup)
        return {};
    // A node hidden by a collapsed ancestor has no place on the screen.
    const int row = m_popup->state()->tree().rowOf(m_node);
    if (row < 0)
        return {};
    const QRect local = m_popup->rowRect(row);
    // The row's viewport rectangle is moved into screen coordinates with its size kept.
    return {m_popup->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State ChooserRowAccessible::state() const
{
    QAccessible::State state;
    if (!m_popup)
        return state;
    const ChooserState& chooser = *m_popup->state();
    const int row = chooser.tree().rowOf(m_node);
    const int first = m_popup->topRow();
    state.selectable = chooser.canChoose(m_node);
    state.selected = chooser.highlighted() == m_node;
    // Example: with topRow 5 and 10 shown rows, rows 5 to 14 are visible. Row 15, and a hidden
    // node's -1, count as invisible and offscreen.
    state.invisible = row < first || row >= first + m_popup->shownRowCount();
    state.offscreen = state.invisible;
    // Leaves carry none of the expandable, expanded or collapsed flags.
    if (chooser.tree().hasChildren(m_node)) {
        state.expandable = true;
        state.expanded = chooser.tree().node(m_node).expanded;
        state.collapsed = !state.expanded;
    }
    return state;
}
