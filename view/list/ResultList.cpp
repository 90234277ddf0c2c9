#include "view/list/ResultList.h"

#include "data/DbDataSource.h"
#include "data/DbQuery.h"
#include "view/list/CellHintController.h"
#include "view/list/ResultListAccessible.h"
#include "widgets/LineMetrics.h"
#include "widgets/MessageBox.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

namespace {

const QString kHeadword = QStringLiteral("f_kelime");
const QColor kLineColor(230, 230, 230);

} // namespace

ResultList::ResultList(MessageBox& messages, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_messages(messages)
    , m_hint(new CellHintController(*this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);

    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, 4);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::actionTriggered, this, &ResultList::onScrollAction);
    connect(bar, &QScrollBar::sliderReleased, this, &ResultList::onThumbReleased);

    updateGeometryFromFont();
}

ResultList::~ResultList()
{
    setDataSource(nullptr);
}

void ResultList::setDataSource(DbDataSource* source)
{
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    updateWindowSize();
    redrawAll();
}

DbQuery* ResultList::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

int ResultList::rowsShown() const
{
    return m_geometry.rowsShown(viewport()->height());
}

int ResultList::drawnRowCount() const
{
    const DbQuery* q = query();
    if (!q || !q->isActive())
        return 0;
    // An empty result shows one empty row.
    return std::max(1, q->windowRowCount());
}

int ResultList::selectedRow() const
{
    const DbQuery* q = query();
    if (!q || !q->isActive())
        return -1;
    return q->currentIndex() < 0 ? 0 : q->currentWindowRow();
}

QString ResultList::rowText(int row) const
{
    const DbQuery* q = query();
    if (!q || !q->isActive() || row >= q->windowRowCount())
        return {};
    return q->windowText(row, kHeadword);
}

RowState ResultList::rowState(int row) const
{
    const DbQuery* q = query();
    if (!q || !q->isActive() || row >= q->windowRowCount())
        return RowState::None;
    return q->windowRowState(row);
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
    if (DbQuery* q = query())
        q->setWindowSize(rowsShown());
}

// Painting: rows are drawn into an off-screen picture that is copied to the screen in one step.

void ResultList::redrawAll()
{
    const qreal ratio = devicePixelRatioF();
    if (m_canvas.size() != viewport()->size() * ratio) {
        m_canvas = QPixmap(viewport()->size() * ratio);
        m_canvas.setDevicePixelRatio(ratio);
    }
    m_canvas.fill(palette().color(QPalette::Base));
    m_selectedRow = selectedRow();
    const int rows = std::min(drawnRowCount(), rowsShown());
    if (rows > 0)
        drawRows(0, rows - 1);
    viewport()->update();
}

void ResultList::drawRows(int first, int last)
{
    if (m_canvas.isNull())
        return;
    QPainter painter(&m_canvas);
    painter.setFont(font());
    const LineMetrics lineMetrics = LineMetrics::of(font());
    const QColor background = palette().color(QPalette::Base);
    const bool whiteBackground = background == Qt::white;
    const int dataRows = drawnRowCount();
    const int width = viewport()->width();
    first = std::max(first, 0);
    last = std::min(last, rowsShown() - 1);
    for (int row = first; row <= last; ++row) {
        const QRect cell = m_geometry.cellRect(row);
        painter.fillRect(QRect(0, cell.top(), width, m_geometry.pitch()), background);
        if (row >= dataRows)
            continue;
        ++m_rowsDrawn;
        const bool selected = row == m_selectedRow;
        if (selected)
            painter.fillRect(cell, palette().color(QPalette::Highlight));
        painter.setPen(
            palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        drawTextLine(painter, m_geometry.textRect(row), rowText(row), lineMetrics);
        const int below = cell.bottom() + 1;
        painter.setPen(kLineColor);
        painter.drawLine(0, below, cell.right(), below);
        if (!whiteBackground && !(selected && hasFocus())) {
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(0, cell.top(), cell.right(), cell.top());
        }
    }
    viewport()->update();
}

void ResultList::scrollPicture(int rows)
{
    const qreal ratio = devicePixelRatioF();
    const QRect area(0, 0, m_canvas.width(), int(rowsShown() * m_geometry.pitch() * ratio));
    m_canvas.scroll(0, int(-rows * m_geometry.pitch() * ratio), area);
}

void ResultList::paintEvent(QPaintEvent*)
{
    if (m_canvas.size() != viewport()->size() * devicePixelRatioF())
        redrawAll();
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, m_canvas);
}

void ResultList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_hint->close();
    updateWindowSize();
    redrawAll();
    announceRows();
}

void ResultList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometryFromFont();
        updateWindowSize();
        redrawAll();
    }
}

void ResultList::scrollContentsBy(int, int)
{
    // The scroll bar only tells where the current row stands; the rows follow the result.
}

// Following the result.

void ResultList::activeChanged(bool active)
{
    m_hint->close();
    if (active) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        updateWindowSize();
        m_thumb = -1;
        updateThumb();
    }
    redrawAll();
    announceRows();
}

void ResultList::rowChanged(const RowChange& change)
{
    m_hint->close();
    const int shown = rowsShown();
    if (change.windowReset || std::abs(change.scrolledBy) >= shown) {
        redrawAll();
    } else {
        // Move the picture, then draw the rows that came in and the old and new selection.
        const int oldSelected = m_selectedRow - change.scrolledBy;
        int firstNew = shown;
        int lastNew = -1;
        if (change.scrolledBy > 0) {
            firstNew = shown - change.scrolledBy;
            lastNew = shown - 1;
        } else if (change.scrolledBy < 0) {
            firstNew = 0;
            lastNew = -change.scrolledBy - 1;
        }
        if (change.scrolledBy != 0)
            scrollPicture(change.scrolledBy);
        m_selectedRow = selectedRow();
        drawRows(firstNew, lastNew);
        const auto isNew = [&](int row) {
            return row >= firstNew && row <= lastNew;
        };
        if (!isNew(oldSelected))
            drawRows(oldSelected, oldSelected);
        if (!isNew(m_selectedRow) && m_selectedRow != oldSelected)
            drawRows(m_selectedRow, m_selectedRow);
    }
    updateThumb();
    announceRows();
}

void ResultList::windowChanged()
{
    m_hint->close();
    redrawAll();
    updateThumb();
    announceRows();
}

void ResultList::sourceDestroyed()
{
    m_source = nullptr;
    m_hint->close();
    redrawAll();
}

void ResultList::updateThumb()
{
    const DbQuery* q = query();
    if (!q || !q->isActive())
        return;
    const int thumb = ListNavigation::thumbPosition(q->bof(), q->eof());
    if (thumb == m_thumb)
        return;
    m_thumb = thumb;
    verticalScrollBar()->setValue(thumb);
}

// Moving the current row.

void ResultList::perform(ListAction action)
{
    DbQuery* q = query();
    if (!q || !q->isActive())
        return;
    // A move that stops at an end changes the flags, and the thumb, without a row change.
    const auto thumb = qScopeGuard([this] { updateThumb(); });
    const bool blankRow = q->state() == DbQuery::State::Insert;
    switch (action) {
    case ListAction::None:
        break;
    case ListAction::Prior:
        if (blankRow && !q->isModified())
            q->cancel();
        else
            q->prior();
        break;
    case ListAction::Next:
        if (blankRow)
            break;
        if (q->currentIndex() >= q->recordCount() - 1 && q->canModify())
            q->append();
        else
            q->next();
        break;
    case ListAction::NextOnly:
        q->next();
        break;
    case ListAction::PageUp:
        q->moveBy(-rowsShown());
        break;
    case ListAction::PageDown:
        q->moveBy(rowsShown());
        break;
    case ListAction::First:
        q->first();
        break;
    case ListAction::Last:
        q->last();
        break;
    case ListAction::TopShown:
        q->moveBy(-q->currentWindowRow());
        break;
    case ListAction::BottomShown:
        q->moveBy(q->windowRowCount() - 1 - q->currentWindowRow());
        break;
    case ListAction::Cancel:
        if (q->isModified()) {
            const MessageBox::Button answer = m_messages.show(
                this, QStringLiteral("Confirm"), QStringLiteral("Discard changes to this record?"),
                MessageBox::Icon::Question, MessageBox::Yes | MessageBox::No, MessageBox::Yes);
            if (answer != MessageBox::Yes)
                break;
        }
        if (q->state() != DbQuery::State::Browse)
            q->cancel();
        break;
    }
}

void ResultList::keyPressEvent(QKeyEvent* event)
{
    if (!ListNavigation::takesKey(event->key())) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    perform(ListNavigation::actionForKey(event->key(), event->modifiers()));
}

void ResultList::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    selectRowAt(event->position().toPoint());
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    selectRowAt(event->position().toPoint());
    emit doubleClicked();
}

void ResultList::selectRowAt(QPoint at)
{
    selectWindowRow(m_geometry.rowAt(at.y(), drawnRowCount()));
}

void ResultList::selectWindowRow(int row)
{
    DbQuery* q = query();
    if (!q || !q->isActive())
        return;
    // The row is counted in the result, so that dropping a blank new row first does not shift it.
    if (row >= 0 && row != selectedRow())
        q->moveTo(q->windowTop() + row);
}

void ResultList::announceRows()
{
    if (!QAccessible::isActive())
        return;
    if (auto* accessible =
            dynamic_cast<ResultListAccessible*>(QAccessible::queryAccessibleInterface(this)))
        accessible->rowsChanged();
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    const int row = selectedRow();
    QAccessibleValueChangeEvent value(this, row >= 0 ? rowText(row) : QString());
    QAccessible::updateAccessibility(&value);
    if (row >= 0 && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(row);
        QAccessible::updateAccessibility(&focus);
    }
}

void ResultList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    m_wheelRemainder += event->angleDelta().y();
    while (std::abs(m_wheelRemainder) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool up = m_wheelRemainder > 0;
        m_wheelRemainder +=
            up ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep;
        perform(up ? ListAction::Prior : ListAction::NextOnly);
    }
}

void ResultList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    DbQuery* q = query();
    if (q && q->isActive() && q->state() == DbQuery::State::Insert && !q->isModified())
        q->cancel();
    else
        drawRows(m_selectedRow, m_selectedRow);
}

void ResultList::onScrollAction(int action)
{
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
    verticalScrollBar()->setSliderPosition(m_thumb);
}

void ResultList::onThumbReleased()
{
    setFocus(Qt::OtherFocusReason);
    perform(ListNavigation::actionForThumbRelease(verticalScrollBar()->sliderPosition()));
    verticalScrollBar()->setSliderPosition(m_thumb);
    verticalScrollBar()->setValue(m_thumb);
}

// The cell hint.

void ResultList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const DbQuery* q = query();
    const int dataRows = q && q->isActive() ? q->windowRowCount() : 0;
    const int row = viewport()->rect().contains(at) ? m_geometry.rowAt(at.y(), dataRows) : -1;
    m_hint->pointerMoved(at, row);
}

void ResultList::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_hint->pointerLeft();
}
