#pragma once

#include "view/list/CellHint.h"
#include "view/list/ListGeometry.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

class QAbstractScrollArea;

// The cell hint of the result list: when the pointer comes onto a cell whose headword does not
// fit, the hint window shows the whole headword, and the timer's ticks close it again.
class CellHintController : public QObject {
    Q_OBJECT
public:
    // The list's rows: the text of a window row, and where the rows lie in the list's viewport.
    using RowText = std::function<QString(int row)>;
    using Geometry = std::function<ListGeometry()>;

    CellHintController(QAbstractScrollArea& list, RowText rowText, Geometry geometry);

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

    QAbstractScrollArea& m_list;
    RowText m_rowText;
    Geometry m_geometry;
    CellHintState m_state;
    CellHintWindow* m_window;
    QTimer m_timer;
    std::optional<QPoint> m_pointer;
};
