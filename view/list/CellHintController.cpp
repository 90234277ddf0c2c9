/*
 * Joins the result list to its hint. Pointer moves from the list go through CellHintState. A move
 * to a new row hides the hint, and showFor measures that row's text and opens the window only when
 * the text does not fit. The timer runs only while a hint is shown. Each tick checks the last
 * known pointer position, in viewport coordinates, against the remembered row's cell. The window
 * gets the list's viewport as its receiver, and the controller is a child of the list, so it is
 * deleted with the list.
 */
#include "view/list/CellHintController.h"

#include "widgets/LineMetrics.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QScreen>

namespace {

// The platform's pause before a hint hides by itself.
constexpr int kHintHidePause = 2500;

} // namespace

CellHintController::CellHintController(QAbstractScrollArea& list, RowText rowText,
                                       Geometry geometry)
    : QObject(&list)
    , m_list(list)
    , m_rowText(std::move(rowText))
    , m_geometry(std::move(geometry))
    , m_window(new CellHintWindow(list.viewport()))
{
    // The interval is taken from the state, so its tick limit means the time it assumes.
    m_timer.setInterval(CellHintState::TimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &CellHintController::onTick);
}

bool CellHintController::shown() const
{
    return m_window->isVisible();
}

QString CellHintController::text() const
{
    return m_window->text();
}

void CellHintController::pointerMoved(QPoint at, int row)
{
    // The position is stored even on the same cell, so the ticks test where the pointer is now.
    m_pointer = at;
    if (m_state.pointerMoved(row) == CellHintState::Move::SameCell)
        return;
    // The old hint is hidden before the new row is judged. A row whose text fits leaves no hint
    // shown.
    m_window->hide();
    m_timer.stop();
    if (row >= 0)
        showFor(row);
}

void CellHintController::showFor(int row)
{
    const QString text = m_rowText(row);
    // Rows past the data give an empty text, so they never get a hint.
    if (text.isEmpty())
        return;
    const QFont font = m_list.font();
    const ListGeometry geometry = m_geometry();
    const int visibleWidth = m_list.viewport()->width();
    const QSize measured =
        wrappedTextSize(font, text, std::max(1, visibleWidth - 4), LineMetrics::of(font));
    if (CellHintState::fits(measured, QSize(visibleWidth, geometry.rowHeight)))
        return;
    // The cell is as wide as the visible viewport, not the column, and is placed in global screen
    // coordinates for the top-level hint.
    const QRect cell(m_list.viewport()->mapToGlobal(geometry.cellRect(row).topLeft()),
                     QSize(visibleWidth, geometry.rowHeight));
    const QScreen* screen = m_list.screen();
    // Without a screen, the cell itself serves as the desktop, so the hint is pulled back to end
    // at the cell's right and bottom edges.
    const QRect desktop = screen ? screen->availableGeometry() : QRect(cell.topLeft(), cell.size());
    // The hint's width comes from the text as one unwrapped line.
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    m_window->showText(text, CellHintState::hintRect(cell, textWidth, desktop), font);
    // The tick count restarts for each hint shown.
    m_state.startShowing();
    m_timer.start();
}

void CellHintController::pointerLeft()
{
    // A hint that opened under the pointer takes it from the list, but it stays on the cell.
    if (!m_window->covers(QCursor::pos()))
        m_pointer.reset();
}

void CellHintController::onTick()
{
    const ListGeometry geometry = m_geometry();
    const QRect viewport = m_list.viewport()->rect();
    // The cell is rebuilt in viewport coordinates from the remembered row at each tick, so it
    // follows the current geometry.
    const QRect cell(0, geometry.cellRect(m_state.rememberedRow()).top(), viewport.width(),
                     geometry.rowHeight);
    // With no pointer stored (it left the list), both tests fail and the tick closes the hint and
    // forgets the row.
    const bool inList = m_pointer && viewport.contains(*m_pointer);
    const bool nearCell = m_pointer && CellHintState::onCell(*m_pointer, cell);
    // Either close result hides the hint and stops the timer. Only CloseAndForget has cleared the
    // row inside tick.
    if (m_state.tick(nearCell, inList, kHintHidePause) != CellHintState::Tick::Keep) {
        m_window->hide();
        m_timer.stop();
    }
}

void CellHintController::close()
{
    m_window->hide();
    m_timer.stop();
    // Forgetting the row lets the next move over the same row open the hint again.
    m_state.forget();
}
