#pragma once

#include "view/list/CellHint.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class ResultList;

// The cell hint of the result list: when the pointer comes onto a cell whose headword does not
// fit, the hint window shows the whole headword, and the timer's ticks close it again.
class CellHintController : public QObject {
    Q_OBJECT
public:
    explicit CellHintController(ResultList& list);

    // A pointer move in the list's viewport over a window row (-1 outside the rows).
    void pointerMoved(QPoint at, int row);
    // The pointer left the list; a hint that opened under it keeps it on the cell.
    void pointerLeft();
    // Hides the hint and forgets its cell (a new row or result, or a resize).
    void close();

    bool shown() const;
    QString text() const;

private:
    void showFor(int row);
    void onTick();

    ResultList& m_list;
    CellHintState m_state;
    CellHintWindow* m_window;
    QTimer m_timer;
    std::optional<QPoint> m_pointer;
};
