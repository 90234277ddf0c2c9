#pragma once

#include "view/alphabet/AlphabetClicks.h"
#include "view/alphabet/AlphabetIndex.h"

#include <QWidget>

#include <vector>

// The alphabet index bar: a column of flat buttons, "123" and then runs of the alphabet, as many
// as its height holds. A mouse-only control: it takes no focus.
class AlphabetBar : public QWidget {
    Q_OBJECT
public:
    explicit AlphabetBar(QWidget* parent = nullptr);

    // Each setting that changes rebuilds the buttons.
    void setSettings(const AlphabetIndex::Settings& settings);
    const std::vector<AlphabetIndex::Button>& buttons() const { return m_buttons; }
    AlphabetClicks::Look look(int button) const { return m_clicks.look(button); }

    // Raises buttonClicked for the button at that position, as a click on it does.
    void click(int button);

signals:
    // A completed click: the button's index and its letters (empty for "123").
    void buttonClicked(int index, const QString& letters);
    // The buttons were laid out anew, for new settings or a new size.
    void buttonsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    void paintButton(QPainter& painter, int button);
    int buttonAt(const QPointF& point) const;

    AlphabetIndex::Settings m_settings;
    std::vector<AlphabetIndex::Button> m_buttons;
    AlphabetClicks m_clicks;
};
