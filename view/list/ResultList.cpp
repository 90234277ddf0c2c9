/*
 * Shows a ResultModel's rows in the window that ListWindow keeps, sized by ListGeometry from the
 * font. Rows are drawn by the delegate into an off-screen pixmap, and paintEvent copies that
 * pixmap to the screen. Keys, the wheel, clicks and a five-position scroll bar all go through
 * perform, which moves the model's current row. The model answers with currentRowChanged, and
 * onCurrentRowChanged scrolls the window and redraws only the rows that changed. reset lays the
 * whole window out anew. The item view's own cursor, selection and scrolling are switched off, and
 * m_selectedRow remembers which window row was last drawn as selected.
 */
#include "view/list/ResultList.h"

#include "view/list/CellHintController.h"
#include "view/list/ResultModel.h"
#include "view/list/ResultRowDelegate.h"
#include "widgets/LineMetrics.h"
#include "widgets/MessageBox.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

ResultList::ResultList(MessageBox& messages, QWidget* parent)
    : QAbstractItemView(parent)
    , m_messages(messages)
    , m_hint(new CellHintController(
          *this, [this](int row) { return rowText(row); }, [this] { return m_geometry; }))
{
    setItemDelegate(new ResultRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is turned on by reset once a result is active.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    // No background fill is needed, because paintEvent covers the viewport with the pixmap.
    viewport()->setAutoFillBackground(false);
    // Tracking sends moves without a pressed button to mouseMoveEvent, which drives the hint.
    viewport()->setMouseTracking(true);

    QScrollBar* bar = verticalScrollBar();
    // The range 0 to 4 matches ListNavigation's thumb positions. Steps of 1 make each bar action a
    // single position.
    bar->setRange(0, 4);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::actionTriggered, this, &ResultList::onScrollAction);
    connect(bar, &QScrollBar::sliderReleased, this, &ResultList::onThumbReleased);

    // The geometry must exist before any window size is worked out.
    updateGeometryFromFont();
}

ResultList::~ResultList() = default;

void ResultList::setResultModel(ResultModel* model)
{
    // The old model's signals to this list are cut before the new one is connected.
    if (m_results)
        disconnect(m_results, nullptr, this, nullptr);
    m_results = model;
    setModel(model);
    if (m_results)
        connect(m_results, &ResultModel::currentRowChanged, this, &ResultList::onCurrentRowChanged);
    // The window size and the picture are redone for the new model's row count.
    updateWindowSize();
    redrawAll();
}

bool ResultList::isActive() const
{
    return m_results && m_results->isActive();
}

int ResultList::rowCount() const
{
    return m_results ? m_results->rowCount() : 0;
}

int ResultList::currentRow() const
{
    return m_results ? m_results->currentRow() : -1;
}

int ResultList::rowsShown() const
{
    return m_geometry.rowsShown(viewport()->height());
}

int ResultList::drawnRowCount() const
{
    if (!isActive())
        return 0;
    // An empty result shows one empty row.
    return std::max(1, m_window.rowCount(rowCount()));
}

int ResultList::selectedRow() const
{
    if (!isActive())
        return -1;
    // Without a current row, window row 0 counts as selected. Example: current row 12 with top 8
    // is window row 4.
    return currentRow() < 0 ? 0 : currentRow() - m_window.top;
}

QString ResultList::rowText(int row) const
{
    // Rows past the window's data give an empty text, which the hint takes as "no hint".
    if (!isActive() || row >= m_window.rowCount(rowCount()))
        return {};
    return m_results->index(m_window.top + row).data().toString();
}

QString ResultList::rowDictionary(int row) const
{
    if (!isActive() || row >= m_window.rowCount(rowCount()))
        return {};
    return m_results->index(m_window.top + row).data(ResultModel::DictionaryRole).toString();
}

RowState ResultList::rowState(int row) const
{
    if (!isActive() || row >= m_window.rowCount(rowCount()))
        return RowState::None;
    return m_results->index(m_window.top + row).data(ResultModel::RowStateRole).value<RowState>();
}

bool ResultList::hintShown() const
{
    return m_hint->shown();
}

QString ResultList::hintText() const
{
    return m_hint->text();
}

void ResultList::updateGeometryFromFont()
{
    m_geometry =
        ListGeometry::fromText(LineMetrics::of(font()).height(),
                               fontMetrics().horizontalAdvance(QLatin1Char('0')), DisplayWidth);
}

void ResultList::updateWindowSize()
{
    // resize keeps the current row inside the new window.
    m_window.resize(rowsShown(), rowCount(), currentRow());
}

// The view's geometry: the rows of the window, one below the other from the top.

QRect ResultList::visualRect(const QModelIndex& index) const
{
    // A model row becomes a window row, and rows outside the window get an empty rectangle.
    const int row = index.row() - m_window.top;
    if (!index.isValid() || row < 0 || row >= m_window.rowCount(rowCount()))
        return {};
    const QRect cell = m_geometry.cellRect(row);
    // The rectangle spans the viewport's width, not the column's.
    return {0, cell.top(), viewport()->width(), cell.height()};
}

void ResultList::scrollTo(const QModelIndex&, ScrollHint)
{
    // The rows shown follow the model's current row.
}

QModelIndex ResultList::indexAt(const QPoint& point) const
{
    const int row = m_geometry.rowAt(point.y(), m_window.rowCount(rowCount()));
    // rowAt gives -1 past the data rows, and there are no data rows without a model, so a row of 0
    // or more always has m_results.
    return row >= 0 ? m_results->index(m_window.top + row) : QModelIndex();
}

QModelIndex ResultList::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // The keys move the current row through the list's own key table.
    return {};
}

int ResultList::horizontalOffset() const
{
    // The contents never scroll inside the viewport. The window of rows moves instead.
    return 0;
}

int ResultList::verticalOffset() const
{
    return 0;
}

bool ResultList::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void ResultList::setSelection(const QRect&, QItemSelectionModel::SelectionFlags)
{
    // The selection is the current row, which only the list's commands move.
}

QRegion ResultList::visualRegionForSelection(const QItemSelection&) const
{
    // The only selection is the current row, so its rectangle is the whole region.
    return QRegion(visualRect(currentIndex()));
}

void ResultList::currentChanged(const QModelIndex&, const QModelIndex&)
{
    // The list draws the current row when the model tells it (onCurrentRowChanged).
}

void ResultList::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    // The selection follows the current row, which the list draws itself.
}

// Painting: rows are drawn by the delegate into an off-screen picture that is copied to the
// screen in one step.

void ResultList::redrawAll()
{
    const qreal ratio = devicePixelRatioF();
    // The canvas is kept in device pixels and made anew only when the viewport or the pixel ratio
    // changes.
    if (m_canvas.size() != viewport()->size() * ratio) {
        m_canvas = QPixmap(viewport()->size() * ratio);
        m_canvas.setDevicePixelRatio(ratio);
    }
    m_canvas.fill(palette().color(QPalette::Base));
    // The selected row is recorded first, so that drawRows marks it.
    m_selectedRow = selectedRow();
    // No more rows are drawn than fit in the viewport.
    const int rows = std::min(drawnRowCount(), rowsShown());
    if (rows > 0)
        drawRows(0, rows - 1);
    viewport()->update();
}

void ResultList::drawRows(int first, int last)
{
    // Nothing can be drawn before redrawAll has made the canvas.
    if (m_canvas.isNull())
        return;
    QPainter painter(&m_canvas);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor background = palette().color(QPalette::Base);
    const int dataRows = drawnRowCount();
    const int width = viewport()->width();
    first = std::max(first, 0);
    // Rows past the window are left out. An empty or inverted range draws nothing but still asks
    // for an update.
    last = std::min(last, rowsShown() - 1);
    for (int row = first; row <= last; ++row) {
        const QRect cell = m_geometry.cellRect(row);
        // Each cleared strip is a pitch tall, so the row's line below is cleared too.
        painter.fillRect(QRect(0, cell.top(), width, m_geometry.pitch()), background);
        // Window rows without data stay plain background.
        if (row >= dataRows)
            continue;
        // Each row handed to the delegate is counted.
        ++m_rowsDrawn;
        // The column is wider than the list: what is drawn at the row's right edge is seen.
        option.rect = cell.intersected(QRect(0, cell.top(), width, cell.height()));
        option.state.setFlag(QStyle::State_Selected, row == m_selectedRow);
        option.state.setFlag(QStyle::State_HasFocus, hasFocus());
        // The delegate gets the model row at top + row.
        itemDelegate()->paint(&painter, option, m_results->index(m_window.top + row));
    }
    viewport()->update();
}

void ResultList::scrollPicture(int rows)
{
    const qreal ratio = devicePixelRatioF();
    const QRect area(0, 0, m_canvas.width(), int(rowsShown() * m_geometry.pitch() * ratio));
    // A positive count, towards the end, moves the picture up. Example: pitch 18, ratio 2 and 2
    // rows move it by -72 device pixels. Only the area of whole rows shown is scrolled.
    m_canvas.scroll(0, int(-rows * m_geometry.pitch() * ratio), area);
}

void ResultList::paintEvent(QPaintEvent*)
{
    // A canvas whose size no longer matches, for example after the pixel ratio changed, is redrawn
    // before it is copied.
    if (m_canvas.size() != viewport()->size() * devicePixelRatioF())
        redrawAll();
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, m_canvas);
}

void ResultList::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    // The hint's cell no longer matches the new size, so the hint is closed.
    m_hint->close();
    updateWindowSize();
    redrawAll();
    announceRows();
}

void ResultList::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes the row height and the column, and so the rows that fit.
        updateGeometryFromFont();
        updateWindowSize();
        redrawAll();
    }
    // The background and the row colours come from the palette.
    if (event->type() == QEvent::PaletteChange)
        redrawAll();
}

void ResultList::scrollContentsBy(int, int)
{
    // The scroll bar only tells where the current row stands; the rows follow the result.
}

// Following the model.

// The result was laid anew (opened, closed, selected again, or the blank new row came or went):
// the current row keeps its place in the window where the result's ends allow.
void ResultList::reset()
{
    // The current row's window position is taken before the base reset. -1 (nothing drawn as
    // selected) counts as row 0.
    const int windowRow = std::max(0, m_selectedRow);
    QAbstractItemView::reset();
    m_hint->close();
    if (isActive()) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // -1 matches no position, so updateThumb always sets the bar after a reset.
        m_thumb = -1;
    }
    // Only the size is set here, because place works out top itself.
    m_window.size = std::max(1, rowsShown());
    m_window.place(currentRow(), windowRow, rowCount());
    showCurrentIndex();
    redrawAll();
    updateThumb();
    announceRows();
}

void ResultList::onCurrentRowChanged(bool located)
{
    m_hint->close();
    const int shown = rowsShown();
    const int current = currentRow();
    int scrolledBy = 0;
    // A located row is centred. Any other move scrolls the least that shows it.
    if (located)
        m_window.centreOn(current, rowCount());
    else
        scrolledBy = m_window.scrollTo(current);
    showCurrentIndex();
    // A centred window, or a scroll of a whole window or more, leaves no drawn row to reuse.
    if (located || std::abs(scrolledBy) >= shown) {
        redrawAll();
    } else {
        // Move the picture, then draw the rows that came in and the old and new selection.
        const int oldSelected = m_selectedRow - scrolledBy;
        int firstNew = shown;
        int lastNew = -1;
        // Example: 10 shown and a scroll of 2 bring in rows 8 and 9. A scroll of -3 brings in rows
        // 0 to 2. Without a scroll, the range 10 to -1 draws nothing.
        if (scrolledBy > 0) {
            firstNew = shown - scrolledBy;
            lastNew = shown - 1;
        } else if (scrolledBy < 0) {
            firstNew = 0;
            lastNew = -scrolledBy - 1;
        }
        if (scrolledBy != 0)
            scrollPicture(scrolledBy);
        m_selectedRow = selectedRow();
        drawRows(firstNew, lastNew);
        const auto isNew = [&](int row) {
            return row >= firstNew && row <= lastNew;
        };
        // drawRows clamps its range, so an old selection that has scrolled out of the window draws
        // nothing.
        if (!isNew(oldSelected))
            drawRows(oldSelected, oldSelected);
        // The new selection is drawn unless it was drawn already, as a new row or as the old
        // selection.
        if (!isNew(m_selectedRow) && m_selectedRow != oldSelected)
            drawRows(m_selectedRow, m_selectedRow);
    }
    updateThumb();
    announceRows();
}

// The view's current index is the model's current row.
void ResultList::showCurrentIndex()
{
    // Before a model is set, there is no selection model.
    if (!selectionModel())
        return;
    const QModelIndex current = m_results ? m_results->index(currentRow()) : QModelIndex();
    // Qt's current index is kept on the model's current row, which visualRegionForSelection reads.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

void ResultList::updateThumb()
{
    if (!isActive())
        return;
    const int thumb = ListNavigation::thumbPosition(m_results->atStart(), m_results->atEnd());
    // An unchanged position is not set again.
    if (thumb == m_thumb)
        return;
    m_thumb = thumb;
    verticalScrollBar()->setValue(thumb);
}

// Moving the current row.

void ResultList::perform(ListAction action)
{
    if (!isActive())
        return;
    ResultModel& results = *m_results;
    // A move that stops at an end changes the flags, and the thumb, without a row change.
    const auto thumb = qScopeGuard([this] { updateThumb(); });
    ResultModel::Failure failure;
    switch (action) {
    case ListAction::None:
        break;
    case ListAction::Prior:
        // In Insert state, Prior drops the blank new row instead of moving.
        if (results.state() == ResultModel::State::Insert)
            results.cancel();
        else
            failure = results.moveBy(-1);
        break;
    case ListAction::Next:
        // In Insert state, Next does nothing, so there is never more than one blank new row.
        if (results.state() == ResultModel::State::Insert)
            break;
        // Next on the last record of a result that can be changed appends a blank new row.
        if (results.currentRow() >= results.recordCount() - 1 && results.canModify())
            failure = results.append();
        else
            failure = results.moveBy(1);
        break;
    case ListAction::NextOnly:
        failure = results.moveBy(1);
        break;
    case ListAction::PageUp:
        failure = results.moveBy(-rowsShown());
        break;
    case ListAction::PageDown:
        failure = results.moveBy(rowsShown());
        break;
    case ListAction::First:
        failure = results.first();
        break;
    case ListAction::Last:
        failure = results.last();
        break;
    case ListAction::TopShown:
        // Moves back by the selected row's distance from the window top. Selected row 4 gives
        // moveBy(-4).
        failure = results.moveBy(-selectedRow());
        break;
    case ListAction::BottomShown:
        // Moves to the window's last row. With 10 rows shown and row 4 selected, this gives
        // moveBy(5).
        failure = results.moveBy(m_window.rowCount(rowCount()) - 1 - selectedRow());
        break;
    case ListAction::Cancel:
        // Only a written change asks first, and Yes is the default button. A blank new row is
        // dropped without asking.
        if (results.edit().isModified()) {
            const MessageBox::Button answer = m_messages.show(
                this, QStringLiteral("Confirm"), QStringLiteral("Discard changes to this record?"),
                MessageBox::Icon::Question, MessageBox::Yes | MessageBox::No, MessageBox::Yes);
            if (answer != MessageBox::Yes)
                break;
        }
        results.cancel();
        break;
    }
    // A refused move is reported through failed.
    if (failure)
        emit failed(*failure);
}

void ResultList::keyPressEvent(QKeyEvent* event)
{
    // Keys the list does not take, such as Tab, go to the base class and travel on.
    if (!ListNavigation::takesKey(event->key(), event->modifiers())) {
        QAbstractItemView::keyPressEvent(event);
        return;
    }
    // A taken key is accepted even when it maps to None, so it stops here.
    event->accept();
    perform(ListNavigation::actionForKey(event->key(), event->modifiers()));
}

void ResultList::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The base class is not called, so a press only moves the current row.
    selectRowAt(event->position().toPoint());
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    selectRowAt(event->position().toPoint());
    // doubleClicked is sent after the row under the pointer has become current.
    emit doubleClicked();
}

void ResultList::selectRowAt(QPoint at)
{
    if (!isActive())
        return;
    // drawnRowCount lets a click land on the single empty row of an empty result, which equals
    // selectedRow 0 and so does nothing.
    const int row = m_geometry.rowAt(at.y(), drawnRowCount());
    if (row < 0 || row == selectedRow())
        return;
    // A window row becomes the model row top + row.
    if (const ResultModel::Failure failure = m_results->moveTo(m_window.top + row))
        emit failed(*failure);
    // The thumb is updated even when the move failed or stopped at an end.
    updateThumb();
}

void ResultList::announceRows()
{
    // The version advances with each announcement, whether or not accessibility is on.
    ++m_rowsVersion;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    const int row = selectedRow();
    // The value event carries the selected row's text.
    QAccessibleValueChangeEvent value(this, row >= 0 ? rowText(row) : QString());
    QAccessible::updateAccessibility(&value);
    // The focus event names the selected row as its child, and only while the list has the focus.
    if (row >= 0 && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(row);
        QAccessible::updateAccessibility(&focus);
    }
}

void ResultList::wheelEvent(QWheelEvent* event)
{
    // Without the focus, the wheel event is left for the parent.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    // Deltas add up across events, so two turns of 60 make one step of 120. A positive sum, away
    // from the user, moves up with Prior. The remainder is kept for the next event.
    m_wheelRemainder += event->angleDelta().y();
    while (std::abs(m_wheelRemainder) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool up = m_wheelRemainder > 0;
        m_wheelRemainder +=
            up ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep;
        // NextOnly keeps the wheel from appending a blank new row.
        perform(up ? ListAction::Prior : ListAction::NextOnly);
    }
}

void ResultList::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    // The current row shows the focus mark.
    drawRows(m_selectedRow, m_selectedRow);
}

void ResultList::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    // Losing the focus in Insert state drops the blank new row. Otherwise only the focus mark is
    // repainted.
    if (isActive() && m_results->state() == ResultModel::State::Insert)
        m_results->cancel();
    else
        drawRows(m_selectedRow, m_selectedRow);
}

void ResultList::onScrollAction(int action)
{
    // The focus moves to the list, so later keys act on it.
    setFocus(Qt::OtherFocusReason);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        perform(ListAction::Prior);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        perform(ListAction::NextOnly);
        break;
    case QAbstractSlider::SliderPageStepSub:
        perform(ListAction::PageUp);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        perform(ListAction::PageDown);
        break;
    case QAbstractSlider::SliderToMinimum:
        perform(ListAction::First);
        break;
    case QAbstractSlider::SliderToMaximum:
        perform(ListAction::Last);
        break;
    default:
        // Dragging the thumb does nothing until it is released.
        return;
    }
    // The slider has moved by itself, so it is put back on the position that reflects the result.
    verticalScrollBar()->setSliderPosition(m_thumb);
}

void ResultList::onThumbReleased()
{
    setFocus(Qt::OtherFocusReason);
    // The drag's release position, 0 to 4, picks the action.
    perform(ListNavigation::actionForThumbRelease(verticalScrollBar()->sliderPosition()));
    verticalScrollBar()->setSliderPosition(m_thumb);
    // Both the slider position and the value go back to m_thumb.
    verticalScrollBar()->setValue(m_thumb);
}

// The cell hint.

void ResultList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Without an active result there are no data rows, so every move reports -1 and hides the
    // hint.
    const int dataRows = isActive() ? m_window.rowCount(rowCount()) : 0;
    // A point outside the viewport counts as outside the rows.
    const int row = viewport()->rect().contains(at) ? m_geometry.rowAt(at.y(), dataRows) : -1;
    m_hint->pointerMoved(at, row);
}

void ResultList::leaveEvent(QEvent* event)
{
    QAbstractItemView::leaveEvent(event);
    // The hint decides whether the pointer really left, since a hint opened under the pointer
    // takes it from the list.
    m_hint->pointerLeft();
}
