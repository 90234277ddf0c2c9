#pragma once

#include "view/chooser/ChooserHintTracker.h"

#include <QAbstractScrollArea>
#include <QTimer>

class ChooserState;
class ImageList;
class QLabel;

// The chooser's drop-down: a window of its own, shown without taking the activation or the
// keyboard focus, that draws the node tree of the state and passes the pointer on to it.
class ChooserPopup : public QAbstractScrollArea {
    Q_OBJECT
public:
    ChooserPopup(ChooserState* state, QWidget* owner);

    ChooserState* state() const { return m_state; }
    void setImages(const ImageList* images);

    int rowHeight() const;
    // The widest row over all nodes, as if every node were expanded.
    int widestRow() const;
    // Whole rows that the tree shows at once.
    int pageRows() const;
    int topRow() const;
    void setTopRow(int row);

    // The node of the row under a viewport position, or -1.
    int nodeAt(QPoint position) const;
    // Rows shown in the viewport, partly shown ones included.
    int shownRowCount() const;
    // The row's area in viewport coordinates.
    QRect rowRect(int row) const;

    // The pointer while the left button is held after a press on the field: moves highlight and
    // a release over a row chooses it, as if the popup had the pointer itself.
    void pointerMovedTo(QPoint global);
    void releasedAt(QPoint global);

    // The window that shows a cut-off caption in full; null until the first one was shown.
    QLabel* hint() const { return m_hint; }
    // One periodic check of the hint.
    void checkHint();

signals:
    // The highlight moved from one node to another (-1 for none) and is shown.
    void highlightShown(int previous, int current);
    // The rows shown changed: nodes expanded or collapsed, or the tree scrolled.
    void rowsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void paintRow(QPainter& painter, int row, int node);
    void paintLines(QPainter& painter, int node, int top);
    void paintBox(QPainter& painter, int node, int top);
    void pointerAt(QPoint position, QPoint global);
    void releasedOver(QPoint position);
    bool isOnBox(QPoint position, int node) const;
    int textWidth(int node) const;
    void updateScrollRange();
    void showHighlight(int previous, int current);

    ChooserState* m_state;
    const ImageList* m_images = nullptr;
    QLabel* m_hint = nullptr;
    QTimer m_hintTimer;
    ChooserHintTracker m_hintTracker;
    int m_pointerNode = -1;
    bool m_ignoreRelease = false;
};
