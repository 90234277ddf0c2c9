/*
 * Decides when a hint with a cell's full text appears and closes, and draws it. CellHintState
 * tracks the row under the pointer, counts timer ticks while the pointer stays near the cell, and
 * places the hint on the desktop. CellHintWindow is a tool-tip window that takes no focus and
 * paints the text in tool-tip colours.
 */
#include "view/CellHint.h"

#include "widgets/LineMetrics.h"

#include <QPainter>

#include <algorithm>

CellHintState::Move CellHintState::pointerMoved(int row)
{
    if (row == m_row)
        return Move::SameCell;
    m_row = row;
    return Move::NewCell;
}

bool CellHintState::onCell(QPoint pointer, const QRect& cell)
{
    return cell.adjusted(-1, -1, 1, 1).contains(pointer);
}

bool CellHintState::fits(QSize textSize, QSize cellSize)
{
    // The text must be at least two pixels narrower than the cell: in a 100-pixel cell, 98 fits
    // and 99 does not.
    return cellSize.height() >= textSize.height() && textSize.width() < cellSize.width() - 1;
}

CellHintState::Tick CellHintState::tick(bool pointerNearCell, bool pointerInList, int hidePauseMs)
{
    if (!pointerNearCell || !pointerInList) {
        forget();
        return Tick::CloseAndForget;
    }
    ++m_ticks;
    const int limit = std::max(MinimumTicks, hidePauseMs / TimerInterval);
    // The hint closes on the first tick past the limit, so a limit of 5 keeps it for five ticks.
    return m_ticks > limit ? Tick::CloseAndRemember : Tick::Keep;
}

void CellHintState::forget()
{
    // -2 differs from the next row given to pointerMoved unless that row is also -2, so that move
    // reports a new cell.
    m_row = -2;
    m_ticks = 0;
}

QRect CellHintState::hintRect(const QRect& cellOnScreen, int textWidth, const QRect& desktop)
{
    QRect rect(cellOnScreen.left(), cellOnScreen.top() - 1, textWidth + 8,
               cellOnScreen.height() + 2);
    if (rect.right() > desktop.right())
        rect.moveRight(desktop.right());
    if (rect.bottom() > desktop.bottom())
        rect.moveBottom(desktop.bottom());
    return rect;
}

CellHintWindow::CellHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void CellHintWindow::showText(const QString& text, const QRect& geometry, const QFont& font)
{
    m_text = text;
    setFont(font);
    setGeometry(geometry);
    show();
    update();
}

void CellHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    drawTextLine(painter, rect().adjusted(1, 2, 0, 0), m_text, LineMetrics::of(font()));
}
