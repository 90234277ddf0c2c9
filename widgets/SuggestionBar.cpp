#include "widgets/SuggestionBar.h"

#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kGap = 4;
// The room around a button's text.
constexpr int kButtonPadding = 6;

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
        auto* button = new QPushButton(this);
        button->setFlat(true);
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
            button, &QPushButton::clicked, this, [this, word] { emit chosen(word); },
            Qt::QueuedConnection);
        m_buttons.append(button);
    }
    place();
    for (QPushButton* button : m_buttons)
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
        natural.append(QFontMetrics(m_buttons[i]->font()).horizontalAdvance(m_words[i]) +
                       kButtonPadding);
        needed += natural.last();
    }
    int x = left;
    for (int i = 0; i < count; ++i) {
        QPushButton* button = m_buttons[i];
        const int buttonWidth = needed <= room ? natural[i] : qMax(room / count, kButtonPadding);
        button->setText(QFontMetrics(button->font())
                            .elidedText(m_words[i], Qt::ElideRight, buttonWidth - kButtonPadding));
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
