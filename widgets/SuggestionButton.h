#pragma once

#include <QColor>
#include <QToolButton>

// A suggested word: a flat button that looks like a link, named by its word for screen readers.
// While it has the focus it is drawn raised, as under the mouse, with the style's focus frame,
// so that the word reached with the keys shows.
class SuggestionButton : public QToolButton {
public:
    SuggestionButton(const QString& word, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The link colour, as far as it reads on the button; worked out again when the palette changes.
    void takeWordColour();

    QColor m_wordColour;
};
