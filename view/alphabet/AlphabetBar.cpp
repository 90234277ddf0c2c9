/*
 * Draws the alphabet bar's buttons and turns mouse events into clicks. rebuild lays the buttons
 * out from the settings and the current size, resets the click state and signals buttonsChanged.
 * It runs at construction, on each resize and on changed settings. Each mouse event hands m_clicks
 * the button under the pointer and repaints so the looks follow; a release that completes a click
 * raises buttonClicked through click.
 */
#include "view/alphabet/AlphabetBar.h"

#include "widgets/LineMetrics.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Inset of a caption inside its button.
constexpr int kCaptionInset = 3;

} // namespace

AlphabetBar::AlphabetBar(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Button);
    rebuild();
}

void AlphabetBar::setSettings(const AlphabetIndex::Settings& settings)
{
    // old refers to m_settings itself, so all four fields are compared before the assignment
    // replaces them.
    const AlphabetIndex::Settings& old = m_settings;
    if (settings.alphabet == old.alphabet && settings.borderWidth == old.borderWidth &&
        settings.buttonGap == old.buttonGap && settings.buttonSize == old.buttonSize)
        return;
    m_settings = settings;
    rebuild();
}

void AlphabetBar::rebuild()
{
    m_buttons = AlphabetIndex::layout(m_settings, size());
    // Positions now name other buttons, so a held press must not complete on whichever button took
    // its place.
    m_clicks.reset();
    update();
    emit buttonsChanged();
}

void AlphabetBar::click(int button)
{
    // Positions out of range, including -1 for no button, raise nothing.
    if (button >= 0 && button < int(m_buttons.size()))
        emit buttonClicked(m_buttons[size_t(button)].index, m_buttons[size_t(button)].letters);
}

int AlphabetBar::buttonAt(const QPointF& point) const
{
    return AlphabetIndex::buttonAt(m_buttons, point.toPoint());
}

void AlphabetBar::resizeEvent(QResizeEvent*)
{
    rebuild();
}

void AlphabetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(font());
    for (int i = 0; i < int(m_buttons.size()); ++i)
        paintButton(painter, i);
}

void AlphabetBar::paintButton(QPainter& painter, int button)
{
    const AlphabetIndex::Button& shown = m_buttons[size_t(button)];
    const QRect r = shown.rect;
    const AlphabetClicks::Look look = m_clicks.look(button);
    if (look != AlphabetClicks::Look::Normal) {
        // A one-pixel edge: raised while hot, sunken while pressed.
        const bool sunken = look == AlphabetClicks::Look::Pressed;
        // Light above and left, dark below and right, swapped for a sunken edge; QRect's right and
        // bottom edges lie inside the button.
        const QColor topLeft = palette().color(sunken ? QPalette::Dark : QPalette::Light);
        const QColor bottomRight = palette().color(sunken ? QPalette::Light : QPalette::Dark);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    const LineMetrics metrics = LineMetrics::of(font());
    // A 30-pixel caption in an area 40 pixels wide starts 5 pixels in from the area's left.
    const int width = fontMetrics().horizontalAdvance(shown.caption);
    painter.setPen(palette().color(QPalette::WindowText));
    drawTextLine(painter, AlphabetIndex::captionRect(r, kCaptionInset, width, metrics.height()),
                 shown.caption, metrics);
}

void AlphabetBar::mousePressEvent(QMouseEvent* event)
{
    // Every mouse button is passed on; only the left one starts a press in m_clicks.
    m_clicks.pressed(event->button(), buttonAt(event->position()));
    update();
}

// A double-click's second press is a press like the first: it makes a second click.
void AlphabetBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void AlphabetBar::mouseReleaseEvent(QMouseEvent* event)
{
    const auto clicked = m_clicks.released(event->button(), buttonAt(event->position()));
    update();
    if (clicked)
        click(*clicked);
}

void AlphabetBar::mouseMoveEvent(QMouseEvent* event)
{
    m_clicks.moved(buttonAt(event->position()));
    update();
}

void AlphabetBar::leaveEvent(QEvent*)
{
    m_clicks.left();
    update();
}
