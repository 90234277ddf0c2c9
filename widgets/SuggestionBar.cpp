#include "widgets/SuggestionBar.h"

#include "widgets/SuggestionButton.h"
#include "widgets/SuggestionKeys.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kGap = 4;

} // namespace

SuggestionBar::SuggestionBar(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Öneriler"));
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QString SuggestionBar::caption() const
{
    return QStringLiteral("Öneriler:");
}

void SuggestionBar::setWords(const QStringList& words)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_words = words;
    for (const QString& word : words) {
        auto* button = new SuggestionButton(word, this);
        button->installEventFilter(this);
        // Queued: the receiver may offer other words, which deletes this button.
        connect(
            button, &QToolButton::clicked, this, [this, word] { emit chosen(word); },
            Qt::QueuedConnection);
        m_buttons.append(button);
    }
    place();
    for (QToolButton* button : m_buttons)
        button->show();
    setVisible(!words.isEmpty());
}

void SuggestionBar::focusWord(int index)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setFocus(Qt::TabFocusReason);
}

bool SuggestionBar::eventFilter(QObject* watched, QEvent* event)
{
    const auto index = m_buttons.indexOf(watched);
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const SuggestionKeys::Command command = SuggestionKeys::onWord(key->key(), key->modifiers());
    switch (command) {
    case SuggestionKeys::Command::Previous:
    case SuggestionKeys::Command::Next:
        focusWord(SuggestionKeys::moveTarget(command, static_cast<int>(index),
                                             static_cast<int>(m_buttons.size())));
        return true;
    case SuggestionKeys::Command::Leave:
        emit leaveRequested();
        return true;
    case SuggestionKeys::Command::Choose:
        m_buttons[index]->click();
        return true;
    case SuggestionKeys::Command::Stay:
        return true;
    case SuggestionKeys::Command::None:
    case SuggestionKeys::Command::EnterRow:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SuggestionBar::place()
{
    // The words follow the caption; when they do not all fit, they share the room equally and
    // a word longer than its share is elided.
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    const int left = fontMetrics().horizontalAdvance(caption()) + kGap;
    const int room = width() - left - kGap * (count - 1);
    QList<int> natural;
    int needed = 0;
    for (int i = 0; i < count; ++i) {
        m_buttons[i]->setText(m_words[i]);
        natural.append(m_buttons[i]->sizeHint().width());
        needed += natural.last();
    }
    int x = left;
    for (int i = 0; i < count; ++i) {
        QToolButton* button = m_buttons[i];
        const int buttonWidth = needed <= room ? natural[i] : qMin(natural[i], room / count);
        if (buttonWidth < natural[i]) {
            // The button's frame and margins around its text.
            const QFontMetrics metrics(button->font());
            const int chrome = natural[i] - metrics.horizontalAdvance(m_words[i]);
            button->setText(metrics.elidedText(m_words[i], Qt::ElideRight, buttonWidth - chrome));
        }
        button->setGeometry(x, 0, buttonWidth, height());
        x += buttonWidth + kGap;
    }
}

void SuggestionBar::resizeEvent(QResizeEvent*)
{
    place();
}

void SuggestionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, caption());
}
