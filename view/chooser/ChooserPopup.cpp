/*
 * Draws the state's visible rows as a tree with dotted lines, expand boxes, icons and captions,
 * and scrolls it by whole rows through the vertical scroll bar, whose value is the top row.
 * Pointer events on the viewport go to the state: moves update the highlight, a left release
 * chooses a row and a press on a box toggles its group. The state's highlightChanged and
 * rowsChanged signals make the popup scroll, repaint and report to accessibility. While the popup
 * is shown, a timer drives the hint tracker, which places a tooltip label over a cut-off caption.
 */
#include "view/chooser/ChooserPopup.h"

#include "richtext/ReadableColour.h"
#include "view/chooser/ChooserGeometry.h"
#include "view/chooser/ChooserState.h"
#include "view/chooser/ChooserTreeLayout.h"
#include "widgets/DottedLine.h"
#include "widgets/ImageList.h"
#include "widgets/LineMetrics.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace Layout = ChooserTreeLayout;

ChooserPopup::ChooserPopup(ChooserState* state, QWidget* owner)
    : QAbstractScrollArea(owner)
    , m_state(state)
{
    // A frameless tool window that takes no focus, so the field keeps the keyboard while the popup
    // is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Font and colours come from the field although the popup is a window of its own.
    setAttribute(Qt::WA_WindowPropagation);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Tracking delivers moves with no button held, which feed the highlight and the hint.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);

    m_hintTimer.setInterval(ChooserHintTracker::kIntervalMs);
    connect(&m_hintTimer, &QTimer::timeout, this, &ChooserPopup::checkHint);
    connect(m_state, &ChooserState::highlightChanged, this, &ChooserPopup::showHighlight);
    // Expanding or collapsing changes the number of visible rows, and with it the scroll range.
    connect(m_state, &ChooserState::rowsChanged, this, [this] {
        updateScrollRange();
        viewport()->update();
        notifyRowsChanged();
    });
}

void ChooserPopup::setImages(const ImageList* images)
{
    m_images = images;
    viewport()->update();
}

int ChooserPopup::rowHeight() const
{
    // Without images, the layout's default icon size takes the place of the image size.
    return Layout::rowHeight(LineMetrics::of(font()).height(),
                             m_images ? m_images->size() : Layout::kIconSize);
}

int ChooserPopup::widestRow() const
{
    int widest = 0;
    const ChooserTree& tree = m_state->tree();
    // Every node counts, collapsed or not, so the width does not depend on which groups are open.
    for (int node = 0; node < tree.count(); ++node)
        widest = std::max(widest, Layout::rowWidth(tree.node(node).level, textWidth(node)));
    return widest;
}

int ChooserPopup::pageRows() const
{
    // The frame's inside rather than the viewport, which is laid out only once shown.
    return std::max(contentsRect().height() / rowHeight(), 0);
}

int ChooserPopup::topRow() const
{
    return verticalScrollBar()->value();
}

void ChooserPopup::setTopRow(int row)
{
    updateScrollRange();
    verticalScrollBar()->setValue(row);
}

int ChooserPopup::nodeAt(QPoint position) const
{
    const std::vector<int>& rows = m_state->tree().visibleRows();
    const int row = Layout::rowAt(position.y(), topRow(), int(rows.size()), rowHeight());
    // rowAt gives -1 outside the rows, and so does this method; otherwise the visible row maps to
    // its node.
    return row >= 0 ? rows.at(size_t(row)) : -1;
}

int ChooserPopup::shownRowCount() const
{
    const int height = rowHeight();
    const int rows = int(m_state->tree().visibleRows().size()) - topRow();
    // Partly shown rows count: a 100-pixel viewport with 16-pixel rows gives (100 + 15) / 16 = 7,
    // but never more than the rows left below topRow.
    return std::clamp((viewport()->height() + height - 1) / height, 0, std::max(rows, 0));
}

QRect ChooserPopup::rowRect(int row) const
{
    return {0, Layout::rowTop(row, topRow(), rowHeight()), viewport()->width(), rowHeight()};
}

void ChooserPopup::pointerMovedTo(QPoint global)
{
    // The global position is mapped into viewport coordinates, so a drag begun on the field acts
    // as if it were over the popup.
    pointerAt(viewport()->mapFromGlobal(global), global);
}

void ChooserPopup::releasedAt(QPoint global)
{
    releasedOver(viewport()->mapFromGlobal(global));
}

void ChooserPopup::checkHint()
{
    const int node = m_pointerNode;
    const ChooserTree& tree = m_state->tree();
    // A node counts as cut off only when it is under the pointer and its text overflows the
    // viewport width.
    const bool cutOff =
        node >= 0 && Layout::isCutOff(tree.node(node).level, textWidth(node), viewport()->width());
    const int shown = m_hintTracker.check(node, cutOff);
    if (shown < 0) {
        if (m_hint)
            m_hint->hide();
        return;
    }
    if (!m_hint) {
        // The label is created once, on first need, as a child of the popup, which then owns it;
        // it ignores input, so the pointer stays over the row underneath.
        m_hint = new QLabel(this, Qt::ToolTip | Qt::WindowTransparentForInput);
        m_hint->setAttribute(Qt::WA_ShowWithoutActivating);
        m_hint->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->setForegroundRole(QPalette::ToolTipText);
        m_hint->setBackgroundRole(QPalette::ToolTipBase);
        m_hint->setAutoFillBackground(true);
    }
    m_hint->setFont(font());
    // The place is worked out in viewport coordinates and then mapped to global ones, because the
    // hint is a tooltip window of its own.
    const QRect place =
        Layout::hintRect(tree.node(shown).level, rowRect(tree.rowOf(shown)).top(), rowHeight(),
                         textWidth(shown), LineMetrics::of(font()).height());
    m_hint->setText(tree.node(shown).caption);
    m_hint->setGeometry(QRect(viewport()->mapToGlobal(place.topLeft()), place.size()));
    m_hint->show();
}

void ChooserPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const std::vector<int>& rows = m_state->tree().visibleRows();
    const int first = topRow();
    // shownRowCount is capped at the rows that remain, so rows.at never runs past the end.
    for (int row = first; row < first + shownRowCount(); ++row)
        paintRow(painter, row, rows.at(size_t(row)));
}

void ChooserPopup::paintRow(QPainter& painter, int row, int node)
{
    const ChooserNode& item = m_state->tree().node(node);
    const int top = rowRect(row).top();
    const int height = rowHeight();
    // Lines are painted first, so that the box and the icon are painted over them.
    paintLines(painter, node, top);
    if (m_state->tree().hasChildren(node))
        paintBox(painter, node, top);
    if (m_images) {
        const QPixmap icon = m_images->image(item.imageIndex);
        if (!icon.isNull())
            painter.drawPixmap(Layout::iconLeft(item.level), top + (height - icon.height()) / 2,
                               icon);
    }
    const int width = textWidth(node);
    const bool highlighted = node == m_state->highlighted();
    // Only the label area is filled, not the whole row.
    if (highlighted)
        painter.fillRect(Layout::labelRect(item.level, top, height, width),
                         RichText::readableHighlight(palette()));
    painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    const LineMetrics line = LineMetrics::of(font());
    drawTextLine(painter,
                 QRect(Layout::textLeft(item.level), top + (height - line.height()) / 2, width,
                       line.height()),
                 item.caption, line);
}

void ChooserPopup::paintLines(QPainter& painter, int node, int top)
{
    const ChooserTree& tree = m_state->tree();
    const int height = rowHeight();
    // The dot phase follows the scroll offset in pixels: topRow times the row height.
    const int phase = topRow() * height;
    const int bottom = top + height - 1;
    painter.setPen(palette().color(QPalette::Dark));
    // Lines of the ancestors that have more children below this row.
    for (int up = tree.node(node).parent; up >= 0; up = tree.node(up).parent) {
        if (tree.hasNextSibling(up)) {
            const int x = Layout::lineCentre(tree.node(up).level, top, height).x();
            drawDottedLine(painter, {x, top}, {x, bottom}, phase);
        }
    }
    const int level = tree.node(node).level;
    const QPoint centre = Layout::lineCentre(level, top, height);
    // A horizontal stub runs from the node's line centre to 2 pixels before its icon.
    drawDottedLine(painter, centre, {Layout::iconLeft(level) - 2, centre.y()}, phase);
    // The upper half of the vertical line joins a parent above; the lower half continues only to a
    // next sibling.
    if (tree.node(node).parent >= 0)
        drawDottedLine(painter, {centre.x(), top}, centre, phase);
    if (tree.hasNextSibling(node))
        drawDottedLine(painter, centre, {centre.x(), bottom}, phase);
}

void ChooserPopup::paintBox(QPainter& painter, int node, int top)
{
    const ChooserNode& item = m_state->tree().node(node);
    const int height = rowHeight();
    const QRect box = Layout::boxRect(item.level, top, height);
    const int inset = Layout::signInset(height);
    // A white box with a dark outline and a black minus sign; a collapsed node adds the vertical
    // stroke that makes a plus.
    painter.fillRect(box, Qt::white);
    painter.setPen(palette().color(QPalette::Dark));
    // With a 1-pixel pen, drawRect covers one pixel more than the rectangle in each direction,
    // hence the -1 adjustment.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const QPoint centre = box.center();
    painter.drawLine(box.left() + inset, centre.y(), box.right() - inset, centre.y());
    if (!item.expanded)
        painter.drawLine(centre.x(), box.top() + inset, centre.x(), box.bottom() - inset);
}

void ChooserPopup::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page size depends on the height, so the scroll range is recomputed on every resize.
    updateScrollRange();
}

void ChooserPopup::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Each opening starts the hint from scratch.
    m_hintTracker.reset();
    m_hintTimer.start();
}

void ChooserPopup::hideEvent(QHideEvent* event)
{
    m_hintTimer.stop();
    m_hintTracker.reset();
    // Clearing the pointer node keeps a stale node from being checked after the next show.
    m_pointerNode = -1;
    if (m_hint)
        m_hint->hide();
    QAbstractScrollArea::hideEvent(event);
}

void ChooserPopup::scrollContentsBy(int, int)
{
    // paintEvent draws rows from topRow, so a full repaint replaces any pixel scrolling.
    viewport()->update();
    notifyRowsChanged();
}

bool ChooserPopup::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses with other buttons are swallowed without effect.
        if (mouse->button() != Qt::LeftButton)
            return true;
        const QPoint at = mouse->position().toPoint();
        const int node = nodeAt(at);
        // A press on a node's box toggles the node at once, and the release that follows it is
        // skipped.
        m_ignoreRelease = isOnBox(at, node);
        if (m_ignoreRelease)
            m_state->toggle(node);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A double-click does nothing, and neither does the release that ends it.
        m_ignoreRelease = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (m_ignoreRelease)
            m_ignoreRelease = false;
        else
            releasedOver(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pointerAt(mouse->position().toPoint(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::Leave:
        // Clearing the pointer node makes the next hint check close the hint.
        m_pointerNode = -1;
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ChooserPopup::pointerAt(QPoint position, QPoint global)
{
    // Positions outside the viewport count as no row; the state gets the global position either
    // way.
    m_pointerNode = viewport()->rect().contains(position) ? nodeAt(position) : -1;
    m_state->pointerMoved(global, m_pointerNode);
}

void ChooserPopup::releasedOver(QPoint position)
{
    if (!viewport()->rect().contains(position))
        return;
    const int node = nodeAt(position);
    // A release over a box or below the last row chooses nothing.
    if (node >= 0 && !isOnBox(position, node))
        m_state->choose(node);
}

bool ChooserPopup::isOnBox(QPoint position, int node) const
{
    const ChooserTree& tree = m_state->tree();
    // Only nodes with children have a box, and its position is taken from the node's row as
    // currently scrolled.
    return node >= 0 && tree.hasChildren(node) &&
           ChooserTreeLayout::isOnBox(position, tree.node(node).level,
                                      rowRect(tree.rowOf(node)).top(), rowHeight());
}

int ChooserPopup::textWidth(int node) const
{
    return fontMetrics().horizontalAdvance(m_state->tree().node(node).caption);
}

void ChooserPopup::updateScrollRange()
{
    const int rows = int(m_state->tree().visibleRows().size());
    const int page = std::max(pageRows(), 1);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setSingleStep(1);
    // The range is the row count minus one page, so the last page fills the view: 30 rows with a
    // 10-row page give 0 to 20.
    bar->setRange(0, std::max(rows - page, 0));
}

void ChooserPopup::showHighlight(int previous, int current)
{
    // The popup scrolls to the highlight only while it is shown; a hidden popup only repaints.
    if (current >= 0 && isVisible()) {
        const int row = m_state->tree().rowOf(current);
        setTopRow(ChooserGeometry::topRowShowing(topRow(), row, pageRows(),
                                                 int(m_state->tree().visibleRows().size())));
    }
    viewport()->update();
    announceHighlight(previous, current);
}

void ChooserPopup::announceHighlight(int previous, int current)
{
    if (!QAccessible::isActive() || !isVisible())
        return;
    // The rows of the tree's interface are the rows shown, from the top one.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this);
    const auto shownRow = [&](int node) {
        // A node maps to its index among the shown rows, counted from topRow; a node scrolled out
        // of view has no interface.
        const int index = node < 0 ? -1 : m_state->tree().rowOf(node) - topRow();
        return index >= 0 && index < shownRowCount() ? tree->child(index) : nullptr;
    };
    QAccessible::State selected;
    selected.selected = true;
    // The old and the new highlighted rows each get a selected-state change event, and the new one
    // then gets a selection event.
    for (const int node : {previous, current}) {
        if (QAccessibleInterface* row = shownRow(node)) {
            QAccessibleStateChangeEvent change(row, selected);
            QAccessible::updateAccessibility(&change);
        }
    }
    if (QAccessibleInterface* row = shownRow(current)) {
        QAccessibleEvent selection(row, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

void ChooserPopup::notifyRowsChanged()
{
    if (!QAccessible::isActive() || !isVisible())
        return;
    // A single reorder event tells assistive tools that the rows shown have changed.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}
