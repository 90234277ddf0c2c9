#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

// A row of words offered in place of a typed one: a caption and one flat button a word, each
// named by its word for screen readers. The bar itself takes no focus; its words do, from the
// keys (SuggestionKeys) and the focus chain, not from a click. It is hidden while it offers
// nothing.
class SuggestionBar : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionBar(QWidget* parent = nullptr);

    // Offers the words, in this order; none hides the bar.
    void setWords(const QStringList& words);
    void clear() { setWords({}); }
    const QStringList& words() const { return m_words; }
    // The buttons of the words, in their order, for the window's focus chain.
    const QList<QToolButton*>& buttons() const { return m_buttons; }
    // Gives the focus to the word at the index.
    void focusWord(int index);

signals:
    // A word was clicked or chosen with a key; sent once the event is over, so the receiver may
    // offer other words.
    void chosen(const QString& word);
    // Up or Escape on a word: the focus goes back where it came from.
    void leaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption() const;
    void place();

    QStringList m_words;
    QList<QToolButton*> m_buttons;
};
