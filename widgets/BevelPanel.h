#pragma once

#include <QWidget>

// A panel with an outer and an inner bevel of one pixel each, raised or lowered, and a plain
// background colour; its children lie inside the bevels.
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit BevelPanel(QWidget* parent = nullptr);

    void setBevels(Bevel outer, Bevel inner);
    void setColor(const QColor& color);
    Bevel outerBevel() const { return m_outer; }
    Bevel innerBevel() const { return m_inner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel m_outer = Bevel::None;
    Bevel m_inner = Bevel::None;
};
