/*
 * Draws a flat, underlined tool button in a link colour that reads against the button colour, and
 * gives it a raised look and a focus frame while it has the focus. The colour is worked out on
 * construction and again on each palette change, and paintEvent puts it in place of the style
 * option's text colour before the style draws.
 */
#include "widgets/SuggestionButton.h"

#include "richtext/ReadableColour.h"

#include <QEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// The focus frame lies this far inside the button's edge.
constexpr int kFocusInset = 2;

} // namespace

SuggestionButton::SuggestionButton(const QString& word, QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setText(word);
    // The focus comes only by keys; a click leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(word);
    setToolTip(word);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    takeWordColour();
}

void SuggestionButton::takeWordColour()
{
    m_wordColour = RichText::readableColour(palette().color(QPalette::Link),
                                            palette().color(QPalette::Button));
}

void SuggestionButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // The colour depends on the palette's link and button colours, so a palette change works it
    // out again.
    if (event->type() == QEvent::PaletteChange)
        takeWordColour();
}

void SuggestionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the text in ButtonText, so the link colour takes its place here.
    option.palette.setColor(QPalette::ButtonText, m_wordColour);
    if (hasFocus())
        option.state |= QStyle::State_Raised | QStyle::State_MouseOver;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        // The frame is told the colour it is drawn on, for styles that draw a frame in contrast to
        // its background.
        frame.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
}
