/*
 * Keeps a row of SuggestionButtons, one for each offered item, behind a caption painted at the
 * left. setItems rebuilds the buttons, drops those that do not fit when the overflow is Drop, and
 * places the rest; place runs again on every resize. m_items keeps every item offered, while
 * m_buttons holds only the first ones shown, so button i always belongs to m_items[i]. Keys
 * pressed on a button reach eventFilter and become focus moves, signals or a click through
 * SuggestionKeys.
 */
#include "widgets/SuggestionBar.h"

#include "widgets/SuggestionButton.h"
#include "widgets/SuggestionKeys.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kGap = 4;

} // namespace

SuggestionBar::SuggestionBar(QWidget* parent, const QString& name, Overflow overflow)
    : QWidget(parent)
    , m_name(name)
    , m_overflow(overflow)
{
    // The bar stays hidden until setItems gives it something to show.
    setAccessibleName(name);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QString SuggestionBar::caption() const
{
    return m_name + QLatin1Char(':');
}

int SuggestionBar::captionWidth() const
{
    return fontMetrics().horizontalAdvance(caption()) + kGap;
}

void SuggestionBar::setWords(const QStringList& words)
{
    QList<Item> items;
    for (const QString& word : words)
        items.append({word, word});
    setItems(items);
}

void SuggestionBar::setItems(const QList<Item>& items)
{
    // The previous buttons are deleted before the new ones are built, and m_items is replaced to
    // match.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (const Item& item : items) {
        auto* button = new SuggestionButton(item.text, this);
        // The bar sees each button's key presses first, in eventFilter.
        button->installEventFilter(this);
        // Queued: the receiver may offer other items, which deletes this button.
        connect(
            button, &QToolButton::clicked, this, [this, value = item.value] { emit chosen(value); },
            Qt::QueuedConnection);
        m_buttons.append(button);
    }
    // Dropping comes before placing, so that only the buttons kept share the room.
    dropOverflow();
    place();
    // Children created under a bar that is already visible stay hidden until shown explicitly.
    for (QToolButton* button : m_buttons)
        button->show();
    setVisible(!m_buttons.isEmpty());
}

QStringList SuggestionBar::words() const
{
    QStringList texts;
    // Only the first m_buttons.size() items are shown; the rest of m_items were left out.
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        texts.append(m_items[i].text);
    return texts;
}

void SuggestionBar::focusWord(int index)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setFocus(Qt::TabFocusReason);
}

bool SuggestionBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the bar's own buttons are handled here; every other event goes on as
    // usual.
    const auto index = m_buttons.indexOf(watched);
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const SuggestionKeys::Command command = SuggestionKeys::onWord(key->key(), key->modifiers());
    switch (command) {
    case SuggestionKeys::Command::Previous:
    case SuggestionKeys::Command::Next:
        // On the last of three buttons, Next stays on index 2.
        focusWord(SuggestionKeys::moveTarget(command, static_cast<int>(index),
                                             static_cast<int>(m_buttons.size())));
        return true;
    case SuggestionKeys::Command::Leave:
        emit leaveRequested();
        return true;
    case SuggestionKeys::Command::RowAbove:
        emit rowAboveRequested();
        return true;
    case SuggestionKeys::Command::RowBelow:
        emit rowBelowRequested();
        return true;
    case SuggestionKeys::Command::Choose:
        // The click goes through the button's clicked signal, so a key choice emits chosen in the
        // same queued way as the mouse.
        m_buttons[index]->click();
        return true;
    case SuggestionKeys::Command::None:
    case SuggestionKeys::Command::EnterRow:
        // These keys go on to the button.
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString SuggestionBar::leftOutMark() const
{
    // Five items left out show as "+5"; when none is left out, nothing is shown.
    return m_leftOut > 0 ? QLatin1Char('+') + QString::number(m_leftOut) : QString();
}

qsizetype SuggestionBar::fittingBefore(int right) const
{
    int x = captionWidth();
    qsizetype fitting = 0;
    // Each button needs its width before right, and a gap after it. With a 40-pixel caption, right
    // at 150 and buttons 60 and 50 wide, the first ends at 100, and the second would start at 104
    // and end at 154, so one fits.
    while (fitting < m_buttons.size() && x + m_buttons[fitting]->sizeHint().width() <= right) {
        x += m_buttons[fitting]->sizeHint().width() + kGap;
        ++fitting;
    }
    return fitting;
}

void SuggestionBar::dropOverflow()
{
    m_leftOut = 0;
    qsizetype fitting = m_buttons.size();
    // With Overflow::Elide every button is kept, and place shares the room among them.
    if (m_overflow == Overflow::Drop) {
        fitting = fittingBefore(width());
        // The count of those left out takes room too, as wide as its largest.
        if (fitting < m_buttons.size()) {
            // Setting the count to all the buttons measures the mark at its widest, since fewer
            // left out never take more digits.
            m_leftOut = m_buttons.size();
            fitting =
                fittingBefore(width() - fontMetrics().horizontalAdvance(leftOutMark()) - kGap);
        }
    }
    QStringList left;
    for (qsizetype i = fitting; i < m_buttons.size(); ++i)
        left.append(m_items[i].text);
    // The buttons beyond the fitting ones are deleted; their items stay in m_items.
    qDeleteAll(m_buttons.sliced(fitting));
    m_buttons.resize(fitting);
    // The real count replaces the one used for measuring.
    m_leftOut = left.size();
    // The tooltip lists the left-out texts, one a line; when none is left out it is empty.
    setToolTip(left.join(QLatin1Char('\n')));
}

void SuggestionBar::place()
{
    // The items follow the caption; when they do not all fit, they share the room equally and
    // a text longer than its share is elided.
    const int count = static_cast<int>(m_buttons.size());
    // An empty row has nothing to place.
    if (count == 0)
        return;
    const int left = captionWidth();
    // The gaps between the buttons are taken out of the room first.
    const int room = width() - left - kGap * (count - 1);
    QList<int> natural;
    int needed = 0;
    for (int i = 0; i < count; ++i) {
        // Full texts are restored first, undoing any earlier elision, so that sizeHint gives the
        // natural width.
        m_buttons[i]->setText(m_items[i].text);
        natural.append(m_buttons[i]->sizeHint().width());
        needed += natural.last();
    }
    int x = left;
    for (int i = 0; i < count; ++i) {
        QToolButton* button = m_buttons[i];
        // With 200 pixels of room, four buttons needing 260 in all get at most 50 each: one of 40
        // keeps 40, and one of 90 shrinks to 50.
        const int buttonWidth = needed <= room ? natural[i] : qMin(natural[i], room / count);
        if (buttonWidth < natural[i]) {
            // The button's frame and margins around its text.
            const QFontMetrics metrics(button->font());
            // The part of the natural width that is not text is frame and margins; it is kept, and
            // the text is elided to what remains.
            const int chrome = natural[i] - metrics.horizontalAdvance(m_items[i].text);
            button->setText(
                metrics.elidedText(m_items[i].text, Qt::ElideRight, buttonWidth - chrome));
        }
        button->setGeometry(x, 0, buttonWidth, height());
        x += buttonWidth + kGap;
    }
}

void SuggestionBar::resizeEvent(QResizeEvent*)
{
    // A resize shares the room again among the buttons shown; which items are left out is decided
    // only in setItems.
    place();
}

void SuggestionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The caption sits at the left edge, and captionWidth keeps the buttons clear of it.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, caption());
    // The mark sits one gap after the last button's right edge.
    if (m_leftOut > 0 && !m_buttons.isEmpty())
        painter.drawText(rect().adjusted(m_buttons.last()->geometry().right() + 1 + kGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, leftOutMark());
}
