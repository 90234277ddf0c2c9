/*
 * Exposes the result list to screen readers as a list whose children are its drawn rows. The list
 * and row interfaces keep no copies of row data: each call reads text, rectangle and state from
 * the ResultList. Row interfaces come from a cache that is emptied whenever the list's rowsVersion
 * differs from the one last seen, so rows are rebuilt after the list announces new ones.
 */
#include "view/list/ResultListAccessible.h"

#include "view/list/ResultList.h"

ResultListAccessible::ResultListAccessible(ResultList* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

QAccessibleInterface* ResultListAccessible::factory(const QString& className, QObject* object)
{
    // The static_cast below rests on the class name check: only an object reporting the name
    // ResultList is treated as one.
    if (className == QLatin1String("ResultList") && object && object->isWidgetType())
        return new ResultListAccessible(static_cast<ResultList*>(object));
    return nullptr;
}

ResultList* ResultListAccessible::list() const
{
    return static_cast<ResultList*>(widget());
}

QString ResultListAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        // With no selected row (-1) the value is an empty string.
        const int row = list()->selectedRow();
        return row >= 0 ? list()->rowText(row) : QString();
    }
    return QAccessibleWidget::text(t);
}

int ResultListAccessible::childCount() const
{
    return list()->drawnRowCount();
}

QAccessibleInterface* ResultListAccessible::child(int index) const
{
    // Indexes outside the drawn rows give null without touching the cache.
    if (index < 0 || index >= childCount())
        return nullptr;
    // The lambda builds a row interface only when the cache holds none for this index.
    return rowInterfaces().row(index, [&] { return new ResultRowAccessible(list(), index); });
}

int ResultListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return rowInterfaces().keyOf(child);
}

QAccessibleInterface* ResultListAccessible::childAt(int x, int y) const
{
    const QPoint at = list()->viewport()->mapFromGlobal(QPoint(x, y));
    // Passing childCount bounds the hit test to drawn rows, so a point below the last one gives -1
    // and no child.
    const int row = list()->geometry().rowAt(at.y(), childCount());
    return row >= 0 ? child(row) : nullptr;
}

AccessibleRowCache& ResultListAccessible::rowInterfaces() const
{
    // Checked on every access, so a changed version drops all cached rows before any is returned
    // or looked up.
    if (m_rowsVersion != list()->rowsVersion()) {
        m_rows.clear();
        m_rowsVersion = list()->rowsVersion();
    }
    return m_rows;
}

ResultRowAccessible::ResultRowAccessible(ResultList* list, int row)
    : AccessibleRow(list, QAccessible::ListItem)
    , m_list(list)
    , m_row(row)
{
}

bool ResultRowAccessible::isValid() const
{
    // A row goes invalid when the list is destroyed (the QPointer turns null) or when fewer rows
    // are drawn than its index needs.
    return m_list && m_row < m_list->drawnRowCount();
}

QString ResultRowAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (t == QAccessible::Name)
        return m_list->rowText(m_row);
    // A row that shows empty because it could not be read says why; a row of a result over
    // several dictionaries tells its dictionary.
    if (t == QAccessible::Description) {
        switch (m_list->rowState(m_row)) {
        case RowState::Deleted:
            return QStringLiteral("Silinmiş kayıt");
        case RowState::Unreadable:
            return QStringLiteral("Okunamayan kayıt");
        case RowState::None:
        case RowState::Present:
            return m_list->rowDictionary(m_row);
        }
    }
    return {};
}

QRect ResultRowAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect cell = m_list->geometry().cellRect(m_row);
    // The rectangle spans the whole viewport width at the cell's height, in screen coordinates.
    return QRect(m_list->viewport()->mapToGlobal(cell.topLeft()),
                 QSize(m_list->viewport()->width(), cell.height()));
}

QAccessible::State ResultRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.selectable = true;
    state.focusable = true;
    // Only the current row is selected, and it counts as focused only while the list itself has
    // focus.
    if (m_row == m_list->selectedRow()) {
        state.selected = true;
        state.focused = m_list->hasFocus();
    }
    return state;
}
