/*
 * A framed field that connects a ChooserState to a ChooserPopup. The state owns the caption, the
 * highlight and the decision to open or close. This widget passes keys, focus and mouse input to
 * the state, and answers its signals by showing or hiding the popup, repainting and announcing
 * changes to accessibility. While the popup is open, an application-wide event filter watches
 * presses elsewhere and moves of the window, and closes the popup with accept or cancel. The popup
 * is laid out again on images, font or style changes and on each opening, and its page rows go
 * back to the state. The field paints in three ways: focused and closed, open with an editable
 * caption, or plain.
 */
#include "view/chooser/DictionaryChooser.h"

#include "data/Catalogue.h"
#include "richtext/ReadableColour.h"
#include "view/chooser/ChooserGeometry.h"
#include "view/chooser/ChooserPopup.h"
#include "view/chooser/ChooserState.h"
#include "widgets/DottedLine.h"
#include "widgets/ImageList.h"
#include "widgets/LineMetrics.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>

namespace Geometry = ChooserGeometry;

namespace {

// Screen readers hear of the caption, the selection of its text and the popup opening or closing.
void announceCaption(DictionaryChooser* chooser)
{
    if (!QAccessible::isActive())
        return;
    // The value event carries the whole current caption.
    QAccessibleValueChangeEvent value(chooser, chooser->caption());
    QAccessible::updateAccessibility(&value);
}

void announceTextSelection(DictionaryChooser* chooser)
{
    if (!QAccessible::isActive())
        return;
    const ChooserState* state = chooser->state();
    QAccessibleTextSelectionEvent selection(chooser, state->selectionStart(),
                                            state->selectionEnd());
    selection.setCursorPosition(state->caretPosition());
    QAccessible::updateAccessibility(&selection);
}

void announceOpen(DictionaryChooser* chooser)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // A state-change event lists the states that changed, not their new values, so both flags are
    // set. The same event serves opening and closing.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(chooser, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

DictionaryChooser::DictionaryChooser(QWidget* parent)
    : QFrame(parent)
    , m_state(new ChooserState(ChooserTree(Catalogue::root()), this))
    , m_popup(new ChooserPopup(m_state, this))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    connect(m_state, &ChooserState::changed, this, [this] {
        announceCaption(this);
        emit changed();
    });
    connect(m_state, &ChooserState::selectionChanged, this, &DictionaryChooser::selectionChanged);
    connect(m_state, &ChooserState::aboutToShowPopup, this, &DictionaryChooser::aboutToShowPopup);
    // The state decides when the popup appears or goes; these slots only handle the window.
    connect(m_state, &ChooserState::popupShowing, this, &DictionaryChooser::showPopup);
    connect(m_state, &ChooserState::popupShown, this, &DictionaryChooser::popupShown);
    connect(m_state, &ChooserState::popupHiding, this, &DictionaryChooser::hidePopup);
    connect(m_state, &ChooserState::popupClosed, this, &DictionaryChooser::popupClosed);
    // The field's picture can follow the highlighted node, so a change of highlight repaints the
    // field.
    connect(m_state, &ChooserState::highlightChanged, this, qOverload<>(&QWidget::update));
    connect(m_state, &ChooserState::editChanged, this, [this] {
        update();
        announceTextSelection(this);
    });
    // The popup is not visible yet, so a widest row of 0 is passed and no row is measured.
    layoutPopup();
}

DictionaryChooser::~DictionaryChooser()
{
    // The filter is removed only if it was installed.
    if (m_watching)
        qApp->removeEventFilter(this);
}

QString DictionaryChooser::caption() const
{
    return m_state->caption();
}

void DictionaryChooser::setCaption(const QString& caption)
{
    m_state->setCaption(caption);
    update();
}

void DictionaryChooser::showDictionary(const QString& caption)
{
    m_state->showDictionary(caption);
    update();
}

void DictionaryChooser::setImages(const ImageList* images)
{
    m_images = images;
    m_popup->setImages(images);
    layoutPopup();
    update();
}

bool DictionaryChooser::isModified() const
{
    return m_state->isModified();
}

bool DictionaryChooser::isDroppedDown() const
{
    return m_state->isOpen();
}

void DictionaryChooser::setChoosableCheck(std::function<bool(const ChooserNode&)> check)
{
    // An empty check is passed on as null rather than wrapped, so canChoose falls back to its
    // default.
    if (!check) {
        m_state->setCanChoose(nullptr);
        return;
    }
    m_state->setCanChoose(
        [this, check = std::move(check)](int node) { return check(m_state->tree().node(node)); });
}

QRect DictionaryChooser::arrowButtonRect() const
{
    return Geometry::arrowButtonRect(size(), scrollBarExtent());
}

int DictionaryChooser::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void DictionaryChooser::layoutPopup(bool opening)
{
    // Rows are measured only when opening or while the popup is shown; otherwise 0 is passed.
    const int widestRow = opening || m_popup->isVisible() ? m_popup->widestRow() : 0;
    m_popup->resize(Geometry::popupSize(size(), m_popup->rowHeight(), m_state->tree().count(),
                                        widestRow, scrollBarExtent()));
    // The page rows depend on the popup's new height, so they are set after the resize.
    m_state->setPageRows(m_popup->pageRows());
}

void DictionaryChooser::showPopup()
{
    layoutPopup(true);
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    // The popup is placed from the field's rectangle in screen coordinates and the screen's
    // geometry.
    m_popup->move(Geometry::popupPosition(field, m_popup->size(), screen()->geometry()));
    // The popup follows the stay-on-top flag of its window. The flag is set only when it differs.
    const bool onTop = window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (m_popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        m_popup->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    m_popup->setAccessibleName(accessibleName());

    // The popup scrolls to show the highlighted row. With no highlight, or with its node hidden by
    // a collapsed ancestor, the popup starts at the top.
    const int row =
        m_state->highlighted() >= 0 ? m_state->tree().rowOf(m_state->highlighted()) : -1;
    m_popup->setTopRow(row >= 0
                           ? Geometry::topRowShowing(m_popup->topRow(), row, m_popup->pageRows(),
                                                     int(m_state->tree().visibleRows().size()))
                           : 0);
    m_popup->show();
    // m_watching records the install, so that hidePopup and the destructor remove the filter only
    // when it is in place.
    qApp->installEventFilter(this);
    m_watching = true;
    announceOpen(this);
    update();
}

void DictionaryChooser::hidePopup()
{
    m_popup->hide();
    if (m_watching)
        qApp->removeEventFilter(this);
    m_watching = false;
    announceOpen(this);
    update();
}

bool DictionaryChooser::event(QEvent* event)
{
    // Tab closes the popup with accept before the focus moves on.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The state sees Tab first; its result is ignored and the event still reaches QFrame, so
        // the focus moves anyway.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            m_state->keyPress(key->key(), key->modifiers());
    }
    return QFrame::event(event);
}

bool DictionaryChooser::eventFilter(QObject* watched, QEvent* event)
{
    // The filter acts only while the popup is open, and it returns false in every case, so events
    // still reach their receivers.
    if (!m_state->isOpen())
        return false;
    switch (event->type()) {
    case QEvent::NonClientAreaMouseButtonPress:
        // The title bar or the frame of a window.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_state->close(true);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Where the window manager keeps the title bar's presses to itself, a dragged or resized
        // window is what such a press shows of itself.
        if (watched == window())
            m_state->close(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Left presses on any widget in the application are checked to see whether they fall
        // outside the chooser.
        if (watched->isWidgetType() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressedOutside(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return false;
}

void DictionaryChooser::pressedOutside(QWidget* receiver)
{
    // Presses on the field, the popup or their children are left to their own handlers.
    if (receiver == this || isAncestorOf(receiver) || m_popup->isAncestorOf(receiver) ||
        receiver == m_popup)
        return;
    // A press on something that takes the focus closes through the loss of focus, with accept;
    // a press on a place that takes none cancels.
    const auto takesClickFocus = [](const QWidget* widget) {
        return (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    };
    // The walk goes up to the receiver's window. An enabled widget that takes click focus, and
    // whose focus proxy does too, ends it with accept. Example: a press on a label in a frame,
    // with neither taking focus, reaches the window and cancels. A press on a line edit accepts.
    for (QWidget* widget = receiver; widget; widget = widget->parentWidget()) {
        const QWidget* proxy = widget->focusProxy() ? widget->focusProxy() : widget;
        if (widget->isEnabled() && takesClickFocus(widget) && takesClickFocus(proxy)) {
            m_state->close(true);
            return;
        }
        if (widget->isWindow())
            break;
    }
    m_state->close(false);
}

void DictionaryChooser::keyPressEvent(QKeyEvent* event)
{
    // The state gets the key first. Text is tried only without Control, Alt or Meta, so shortcuts
    // are not typed into the caption. Anything not consumed is ignored and passed on to the
    // parent.
    if (m_state->keyPress(event->key(), event->modifiers()))
        return;
    const bool commandKey =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!commandKey && m_state->typeText(event->text()))
        return;
    event->ignore();
}

void DictionaryChooser::focusInEvent(QFocusEvent* event)
{
    // The whole caption is selected before the base handling and the repaint.
    m_state->selectAll();
    QFrame::focusInEvent(event);
    update();
}

void DictionaryChooser::focusOutEvent(QFocusEvent* event)
{
    // Some platforms and window managers activate a newly shown window whatever it asks for; the
    // popup hands the activation back instead of closing itself.
    if (m_state->isOpen() && QApplication::activeWindow() == m_popup) {
        window()->activateWindow();
        QFrame::focusOutEvent(event);
        return;
    }
    m_state->close(true);
    QFrame::focusOutEvent(event);
    update();
}

void DictionaryChooser::hideEvent(QHideEvent* event)
{
    // Hiding the field closes an open popup with accept.
    m_state->close(true);
    QFrame::hideEvent(event);
}

void DictionaryChooser::changeEvent(QEvent* event)
{
    // Font and style change the row height and scroll bar extent, which set the popup's size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layoutPopup();
    QFrame::changeEvent(event);
}

void DictionaryChooser::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // m_leftHeld lets a drag that starts on the field be tracked over the popup by mouseMoveEvent.
    m_leftHeld = true;
    m_arrowDown = arrowButtonRect().contains(event->position().toPoint());
    update();
    // A press while open closes with accept. A press on the arrow opens at once. Any other press
    // opens later, and only if the field is still visible by then.
    if (m_state->isOpen()) {
        m_state->close(true);
    } else if (m_arrowDown) {
        setFocus(Qt::MouseFocusReason);
        m_state->open();
    } else {
        // Opens once the press has been handled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible())
                    m_state->open();
            },
            Qt::QueuedConnection);
    }
}

void DictionaryChooser::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click is a press like the first.
    mousePressEvent(event);
}

void DictionaryChooser::mouseMoveEvent(QMouseEvent* event)
{
    if (m_leftHeld && m_state->isOpen())
        m_popup->pointerMovedTo(event->globalPosition().toPoint());
}

void DictionaryChooser::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_leftHeld = false;
    m_arrowDown = false;
    update();
    // A release while open is handed to the popup at its screen position.
    if (m_state->isOpen())
        m_popup->releasedAt(event->globalPosition().toPoint());
}

void DictionaryChooser::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintArrowButton(painter);
    paintCaption(painter);
}

void DictionaryChooser::paintArrowButton(QPainter& painter)
{
    const QRect button = arrowButtonRect();
    QStyleOption arrow;
    arrow.initFrom(this);
    // The button never shows the field's focus.
    arrow.state &= ~QStyle::State_HasFocus;
    if (m_arrowDown) {
        // Pushed and flat while the left button is held on it.
        painter.fillRect(button, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(button.adjusted(0, 0, -1, -1));
        // The arrow's inset is shifted one pixel down and right against the raised case, from
        // (2,2,-3,-3) to (3,3,-2,-2), so it looks pushed.
        arrow.rect = button.adjusted(3, 3, -2, -2);
        arrow.state |= QStyle::State_Sunken;
    } else {
        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.state &= ~QStyle::State_HasFocus;
        panel.state |= QStyle::State_Raised;
        panel.rect = button;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &panel, &painter, this);
        arrow.rect = button.adjusted(2, 2, -3, -3);
    }
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void DictionaryChooser::paintCaption(QPainter& painter)
{
    const QPixmap icon = m_images ? m_images->image(m_state->fieldImageIndex()) : QPixmap();
    const int extent = scrollBarExtent();
    // Focused and closed: a highlighted area with a dotted focus frame. Open: the caption painted
    // as edited text. Otherwise: plain text.
    if (hasFocus() && !m_state->isOpen()) {
        const QRect area = Geometry::focusRect(size(), extent);
        painter.fillRect(area, RichText::readableHighlight(palette()));
        if (!icon.isNull())
            painter.drawPixmap(Geometry::iconPosition(), icon);
        painter.save();
        // The focus rectangle inverts every second pixel of the area's edge.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // A white pen under XOR inverts each pixel it draws.
        painter.setPen(Qt::white);
        drawDottedLine(painter, area.topLeft(), area.topRight());
        drawDottedLine(painter, area.bottomLeft(), area.bottomRight());
        // The sides leave out the corner pixels that the top and bottom lines already drew; XOR on
        // them a second time would undo them.
        drawDottedLine(painter, area.topLeft() + QPoint(0, 1), area.bottomLeft() - QPoint(0, 1));
        drawDottedLine(painter, area.topRight() + QPoint(0, 1), area.bottomRight() - QPoint(0, 1));
        painter.restore();
        painter.setPen(palette().color(QPalette::HighlightedText));
        drawTextLine(painter, QRect(Geometry::focusedCaptionPosition(), area.bottomRight()),
                     caption(), LineMetrics::of(font()));
        return;
    }
    if (!icon.isNull())
        painter.drawPixmap(Geometry::iconPosition(), icon);
    const QRect area = Geometry::captionRect(size(), extent);
    if (m_state->isOpen()) {
        paintEditedCaption(painter, area);
        return;
    }
    painter.setPen(palette().color(QPalette::Text));
    drawTextLine(painter, area, caption(), LineMetrics::of(font()));
}

void DictionaryChooser::paintEditedCaption(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setClipRect(area);
    const QFontMetrics metrics = fontMetrics();
    const LineMetrics line = LineMetrics::of(font());
    const QString text = caption();
    const int start = m_state->selectionStart();
    const int end = m_state->selectionEnd();
    int x = area.left();
    // Each part is drawn at x, and x then moves on by the part's width, so the three parts follow
    // one another. An empty selection draws nothing in the middle.
    const auto drawPart = [&](int from, int to, bool selected) {
        const QString part = text.mid(from, to - from);
        const int width = metrics.horizontalAdvance(part);
        if (selected)
            painter.fillRect(QRect(x, area.top(), width, line.height()),
                             palette().color(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QPoint(x, area.top() + line.ascent), part);
        x += width;
    };
    // Example: "Turkish" with anchor 2 and caret 5 draws "Tu" plain, "rki" highlighted and "sh"
    // plain, with the caret after the width of "Turki".
    drawPart(0, start, false);
    drawPart(start, end, true);
    drawPart(end, int(text.size()), false);
    // The caret is placed by measuring the text before it. It is a 1-pixel bar one line high.
    const int caret = area.left() + metrics.horizontalAdvance(text.left(m_state->caretPosition()));
    painter.fillRect(QRect(caret, area.top(), 1, line.height()), palette().color(QPalette::Text));
    painter.restore();
}
