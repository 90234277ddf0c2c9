/*
 * Links a row interface to its owner widget, and looks up and tears down the row interfaces a
 * cache has registered.
 */
#include "widgets/AccessibleRow.h"

AccessibleRow::AccessibleRow(QWidget* owner, QAccessible::Role role)
    : m_owner(owner)
    , m_role(role)
{
}

QWindow* AccessibleRow::window() const
{
    // Once the owner widget is deleted, the row has no window and no parent.
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleRow::parent() const
{
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

int AccessibleRowCache::keyOf(const QAccessibleInterface* row) const
{
    for (const auto& [key, id] : m_rows) {
        // Lookup is a linear scan of the kept ids; an interface that is not kept gives -1.
        if (QAccessible::accessibleInterface(id) == row)
            return key;
    }
    return -1;
}

void AccessibleRowCache::clear()
{
    // Each interface is deleted through Qt by its id before the ids are forgotten.
    for (const auto& [key, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}
