#pragma once

#include "data/ResultRecord.h"
#include "view/list/ListGeometry.h"
#include "view/list/ListNavigation.h"
#include "view/list/ListWindow.h"
#include "view/list/ResultModel.h"

#include <QAbstractItemView>
#include <QPixmap>
#include <QPointer>

class CellHintController;
class MessageBox;

// The list of the headwords of a result: a view on the result model. It shows the rows that fit
// into its height (its row window), kept around the model's current row, which is always its
// highlighted row and its current index; its keys, mouse and scroll bar move that row.
class ResultList : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int DisplayWidth = 255;

    // Asks through the message boxes before it drops a changed row.
    explicit ResultList(MessageBox& messages, QWidget* parent = nullptr);
    ~ResultList() override;

    void setResultModel(ResultModel* model);
    ResultModel* resultModel() const { return m_results; }

    ListGeometry geometry() const { return m_geometry; }
    int rowsShown() const;
    // The rows of the result that the list shows.
    const ListWindow& rowWindow() const { return m_window; }
    // Rows drawn since the list was made; a scroll by a few rows draws only those that came in.
    int rowsDrawn() const { return m_rowsDrawn; }
    // Counts the times the list told screen readers of new rows.
    int rowsVersion() const { return m_rowsVersion; }
    // The text shown in a window row.
    QString rowText(int row) const;
    // The dictionary of a window row in a result over several; empty otherwise.
    QString rowDictionary(int row) const;
    // What the read of a window row found; a deleted row shows empty.
    RowState rowState(int row) const;
    int drawnRowCount() const;
    int selectedRow() const;
    bool hintShown() const;
    QString hintText() const;

    void perform(ListAction action);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void doubleClicked();
    // A command of the list's keys, mouse or scroll bar failed.
    void failed(const QString& message);

public slots:
    void reset() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    bool isActive() const;
    int rowCount() const;
    int currentRow() const;
    void onCurrentRowChanged(bool located);
    void showCurrentIndex();
    void selectRowAt(QPoint at);
    void announceRows();
    void updateGeometryFromFont();
    void updateWindowSize();
    void redrawAll();
    void drawRows(int first, int last);
    void scrollPicture(int rows);
    void updateThumb();
    void onScrollAction(int action);
    void onThumbReleased();

    MessageBox& m_messages;
    QPointer<ResultModel> m_results;
    ListGeometry m_geometry;
    ListWindow m_window;
    QPixmap m_canvas;
    int m_selectedRow = -1;
    int m_rowsDrawn = 0;
    int m_rowsVersion = 0;
    int m_thumb = -1;
    int m_wheelRemainder = 0;
    CellHintController* m_hint;
};
