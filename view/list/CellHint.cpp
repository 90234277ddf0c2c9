/*
 * Decides when the result list's headword hint opens and closes, and draws it. CellHintState keeps
 * the row under the pointer and a tick count: pointerMoved tells the caller whether the pointer
 * reached a new row, and tick closes the hint once the pointer leaves the cell or the list, or
 * once enough ticks have passed. hintRect places the window on the desktop. CellHintWindow paints
 * the text in tooltip colours and re-sends any pointer event that reaches it to its receiver
 * widget, with the position mapped to that widget.
 */
#include "view/list/CellHint.h"

#include "widgets/LineMetrics.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

CellHintState::Move CellHintState::pointerMoved(int row)
{
    // Staying on the same row keeps the hint as it is. The start value -2 differs from every
    // window row and from -1, so the first move after forget always counts as a new cell, even a
    // move outside the rows.
    if (row == m_row)
        return Move::SameCell;
    m_row = row;
    return Move::NewCell;
}

bool CellHintState::onCell(QPoint pointer, const QRect& cell)
{
    // Example: a cell at (0, 20) that is 100 by 17 has y from 20 to 36, and is tested as x -1 to
    // 100 and y 19 to 37.
    return cell.adjusted(-1, -1, 1, 1).contains(pointer);
}

bool CellHintState::fits(QSize textSize, QSize cellSize)
{
    // The text needs two spare pixels of width. In a cell 200 wide, a text 198 wide fits (198 <
    // 199) and a text 199 wide does not.
    return cellSize.height() >= textSize.height() && textSize.width() < cellSize.width() - 1;
}

CellHintState::Tick CellHintState::tick(bool pointerNearCell, bool pointerInList, int hidePauseMs)
{
    if (!pointerNearCell || !pointerInList) {
        // Forgetting the row lets the next move onto any row, the old one included, open the hint
        // again.
        forget();
        return Tick::CloseAndForget;
    }
    ++m_ticks;
    // With the 2500 ms pause, 2500 / 250 gives 10, which is below 16, so the limit is 16 and the
    // hint closes on the 17th tick, about 4.25 s after it opened. CloseAndRemember keeps m_row, so
    // the hint does not reopen while the pointer stays on that row.
    const int limit = std::max(MinimumTicks, hidePauseMs / TimerInterval);
    return m_ticks > limit ? Tick::CloseAndRemember : Tick::Keep;
}

void CellHintState::forget()
{
    // -2 is neither a window row nor the -1 of "outside the rows".
    m_row = -2;
    m_ticks = 0;
}

QRect CellHintState::hintRect(const QRect& cellOnScreen, int textWidth, const QRect& desktop)
{
    // Example: on a desktop whose right edge is 1919, a cell at left 1800 with text 200 wide gives
    // a rect 208 wide, ending at 2007. It is moved right-aligned to 1919, so its left becomes
    // 1712.
    QRect rect(cellOnScreen.left(), cellOnScreen.top() - 1, textWidth + 8,
               cellOnScreen.height() + 2);
    if (rect.right() > desktop.right())
        rect.moveRight(desktop.right());
    if (rect.bottom() > desktop.bottom())
        rect.moveBottom(desktop.bottom());
    return rect;
}

// The flags that X11 adds to every tooltip are written out: a window whose flags lack them is made
// anew at each show, and the new window is mapped before it lets input through, so that a click
// made just then lands on the hint. With them the one window keeps its empty input region.
CellHintWindow::CellHintWindow(QWidget* receiver)
    : QWidget(receiver, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput)
    , m_receiver(receiver)
{
    // Showing the hint does not activate its window, so the list keeps the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

bool CellHintWindow::covers(QPoint global) const
{
    // A hidden hint covers no point.
    return isVisible() && geometry().contains(global);
}

bool CellHintWindow::event(QEvent* event)
{
    // Pointer events that still reach the hint are handed on and reported as handled, so the hint
    // itself never acts on them.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        // The position is recomputed from the global one, because the hint's own local coordinates
        // do not match the receiver's.
        QMouseEvent copy(mouse->type(), m_receiver->mapFromGlobal(global), global, mouse->button(),
                         mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(m_receiver, &copy);
        return true;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The copy keeps both delta kinds, the phase and the inverted flag, so the list sees the
        // same wheel turn.
        const QPointF global = wheel->globalPosition();
        QWheelEvent copy(m_receiver->mapFromGlobal(global), global, wheel->pixelDelta(),
                         wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                         wheel->inverted());
        QCoreApplication::sendEvent(m_receiver, &copy);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void CellHintWindow::showText(const QString& text, const QRect& geometry, const QFont& font)
{
    m_text = text;
    setFont(font);
    setGeometry(geometry);
    // show() does nothing on a hint that is already visible. The update below is what repaints a
    // new text in the same window.
    show();
    update();
}

void CellHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The rectangle is shrunk by one pixel so that its right and bottom lines fall inside the
    // widget. The text starts one pixel in and two pixels down, inside this frame.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    drawTextLine(painter, rect().adjusted(1, 2, 0, 0), m_text, LineMetrics::of(font()));
}
