#pragma once

#include "widgets/MessageBox.h"

#include <QList>

#include <utility>

// Message boxes that close at once with an answer given in advance and keep what they showed.
// Without an answer a box closes with its default button.
class AnsweringMessageBox : public MessageBox {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon = Icon::None;
        int buttons = NoButton;
    };

    Button show(QWidget*, const QString& title, const QString& text, Icon icon, int buttons,
                Button defaultButton) override
    {
        m_shown.append({title, text, icon, buttons});
        if (m_nextAnswer != NoButton)
            return std::exchange(m_nextAnswer, NoButton);
        if (m_standingAnswer != NoButton)
            return m_standingAnswer;
        return defaultButton;
    }

    // The next box closes with this answer.
    void setNextAnswer(Button answer) { m_nextAnswer = answer; }
    // Every box closes with this answer until NoButton is given.
    void setStandingAnswer(Button answer) { m_standingAnswer = answer; }
    // The boxes shown, oldest first.
    const QList<Shown>& history() const { return m_shown; }
    const Shown& lastShown() const
    {
        static const Shown none;
        return m_shown.isEmpty() ? none : m_shown.last();
    }
    int shownCount() const { return int(m_shown.size()); }

private:
    Button m_nextAnswer = NoButton;
    Button m_standingAnswer = NoButton;
    QList<Shown> m_shown;
};
