#include "widgets/SuggestionBar.h"

#include <QPainter>
#include <QToolButton>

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
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setText(word);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(word);
        button->setToolTip(word);
        QFont font = button->font();
        font.setUnderline(true);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
        button->setPalette(palette);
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
