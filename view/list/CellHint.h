#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

// When the result list shows the whole headword of a cell in a hint window, and when it closes
// it again. Driven by pointer moves and by a timer of 250 milliseconds.
class CellHintState {
public:
    static constexpr int TimerInterval = 250;
    static constexpr int MinimumTicks = 16;

    enum class Move { SameCell, NewCell };
    enum class Tick { Keep, CloseAndForget, CloseAndRemember };

    // A pointer move over the cell (a window row, or -1 outside the rows).
    Move pointerMoved(int row);
    // Whether the pointer is still on the cell, which is grown by one pixel on each side.
    static bool onCell(QPoint pointer, const QRect& cell);
    // Whether a text measured at textSize fits a visible cell of cellSize.
    static bool fits(QSize textSize, QSize cellSize);
    // One timer tick while the hint is shown.
    Tick tick(bool pointerNearCell, bool pointerInList, int hidePauseMs);
    // Forgets the remembered cell (a new row or result, or the pointer left the cell).
    void forget();
    void startShowing() { m_ticks = 0; }
    int rememberedRow() const { return m_row; }

    // The hint window's place: at the cell's top-left, one pixel higher, cell height + 2 high,
    // text width + 8 wide, moved left or up as far as needed to stay on the desktop.
    static QRect hintRect(const QRect& cellOnScreen, int textWidth, const QRect& desktop);

private:
    int m_row = -2;
    int m_ticks = 0;
};

// The hint window: a tooltip-coloured frame that never takes the focus or the pointer's input.
// It asks the window system to let input pass through to the list below; where a press or a
// move still reaches it, it hands the event on to the list.
class CellHintWindow : public QWidget {
    Q_OBJECT
public:
    // `receiver` is the widget that gets the pointer's input made over the hint.
    explicit CellHintWindow(QWidget* receiver);
    void showText(const QString& text, const QRect& geometry, const QFont& font);
    QString text() const { return m_text; }
    // Whether the pointer, at a global position, is over the shown hint.
    bool covers(QPoint global) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_receiver;
    QString m_text;
};
