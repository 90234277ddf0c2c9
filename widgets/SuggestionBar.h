#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

// A row of items offered under the word box: a caption and one flat button an item, each named by
// its text for screen readers; choosing one hands on its value. The bar itself takes no focus; its
// items do, from the keys (SuggestionKeys) and the focus chain, not from a click. It is hidden
// while it offers nothing.
class SuggestionBar : public QWidget {
    Q_OBJECT
public:
    // What a button shows, and what choosing it hands on.
    struct Item {
        QString text;
        QString value;
    };
    // What becomes of items that do not all fit: they share the room equally and a text longer
    // than its share is elided, or the first ones that fit whole are shown and the others left
    // out, counted after them («+2»).
    enum class Overflow { Elide, Drop };

    // The row's name for screen readers; its caption is the name followed by a colon.
    explicit SuggestionBar(QWidget* parent = nullptr,
                           const QString& name = QStringLiteral("Öneriler"),
                           Overflow overflow = Overflow::Elide);

    // Offers the items, in this order; none hides the bar. Items left out are named, one a line,
    // in the bar's tooltip.
    void setItems(const QList<Item>& items);
    // Offers words that are their own values.
    void setWords(const QStringList& words);
    void clear() { setItems({}); }
    // The texts of the items shown, in their order.
    QStringList words() const;
    // The buttons of the items shown, in their order, for the window's focus chain.
    const QList<QToolButton*>& buttons() const { return m_buttons; }
    // Gives the focus to the item at the index.
    void focusWord(int index);

signals:
    // An item was clicked or chosen with a key: its value; sent once the event is over, so the
    // receiver may offer other items.
    void chosen(const QString& value);
    // Escape on an item: the focus goes back to where the rows are entered from.
    void leaveRequested();
    // Up or Down on an item: the focus goes to the row above or below, where there is one.
    void rowAboveRequested();
    void rowBelowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption() const;
    int captionWidth() const;
    // The number of the items left out, as the row shows it after the others; empty when none is.
    QString leftOutMark() const;
    // How many of the buttons, from the first, fit whole before `right`.
    qsizetype fittingBefore(int right) const;
    // Leaves out the items that do not fit whole, with Overflow::Drop.
    void dropOverflow();
    void place();

    const QString m_name;
    const Overflow m_overflow;
    QList<Item> m_items;
    QList<QToolButton*> m_buttons;
    qsizetype m_leftOut = 0;
};
