#pragma once

#include "widgets/AccessibleRow.h"

#include <QAccessibleWidget>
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

    ResultList* list() const;

private:
    // The row interfaces of the rows as the list announced them last: once it announces new rows,
    // they are made anew when next asked for.
    AccessibleRowCache& rowInterfaces() const;

    mutable AccessibleRowCache m_rows;
    mutable int m_rowsVersion = 0;
};

// One row shown in the result list.
class ResultRowAccessible : public AccessibleRow {
public:
    ResultRowAccessible(ResultList* list, int row);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::State state() const override;

private:
    QPointer<ResultList> m_list;
    int m_row;
};
