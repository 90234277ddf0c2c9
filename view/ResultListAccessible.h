#pragma once

#include <QAccessibleWidget>

#include <QHash>
#include <QPointer>

class ResultList;

// What screen readers learn of the result list: a list whose children are the rows shown, the
// current one in the selected state, and whose value is the current headword.
class ResultListAccessible : public QAccessibleWidget {
public:
    explicit ResultListAccessible(ResultList* list);

    static QAccessibleInterface* factory(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The rows were redrawn: row interfaces are made anew when next asked for.
    void rowsChanged();

    ResultList* list() const;

private:
    mutable QHash<int, QAccessible::Id> m_rows;
};

// One row shown in the result list.
class ResultRowAccessible : public QAccessibleInterface {
public:
    ResultRowAccessible(ResultList* list, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<ResultList> m_list;
    int m_row;
};
