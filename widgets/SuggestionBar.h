#pragma once

#include <QStringList>
#include <QWidget>

class QToolButton;

// A row of words offered in place of a typed one: a caption and one flat button a word, each
// named by its word for screen readers. It takes no focus, so the keys stay where they are, and
// is hidden while it offers nothing.
class SuggestionBar : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionBar(QWidget* parent = nullptr);

    // Offers the words, in this order; none hides the bar.
    void setWords(const QStringList& words);
    void clear() { setWords({}); }
    const QStringList& words() const { return m_words; }

signals:
    // A word was clicked; sent once the click is over, so the receiver may offer other words.
    void chosen(const QString& word);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption() const;
    void place();

    QStringList m_words;
    QList<QToolButton*> m_buttons;
};
