#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <map>

// One row of a list or tree that a widget draws itself, as screen readers see it: no object and
// no children of its own; its window and parent are the widget's.
class AccessibleRow : public QAccessibleInterface {
public:
    AccessibleRow(QWidget* owner, QAccessible::Role role);

    bool isValid() const override { return !m_owner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return m_role; }

private:
    QPointer<QWidget> m_owner;
    QAccessible::Role m_role;
};

// The row interfaces of a widget's accessible interface, each made when first asked for and
// registered with Qt, all deleted when they are dropped or when the cache goes with its widget's
// interface.
class AccessibleRowCache {
public:
    AccessibleRowCache() = default;
    AccessibleRowCache(const AccessibleRowCache&) = delete;
    AccessibleRowCache& operator=(const AccessibleRowCache&) = delete;
    ~AccessibleRowCache() { clear(); }

    // The interface kept for key, made by make() when there is none.
    template <typename Make>
    QAccessibleInterface* row(int key, Make make)
    {
        auto found = m_rows.find(key);
        if (found == m_rows.end())
            found = m_rows.emplace(key, QAccessible::registerAccessibleInterface(make())).first;
        return QAccessible::accessibleInterface(found->second);
    }

    // The key of a kept interface, or -1.
    int keyOf(const QAccessibleInterface* row) const;

    void clear();

private:
    std::map<int, QAccessible::Id> m_rows;
};
