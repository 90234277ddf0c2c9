#pragma once

#include "data/DataLink.h"
#include "data/ResultRecord.h"
#include "view/list/ListGeometry.h"
#include "view/list/ListNavigation.h"

#include <QAbstractScrollArea>
#include <QPixmap>

class CellHintController;
class DbDataSource;
class DbQuery;
class MessageBox;

// The list of the headwords of the result, bound to it through a data source. It holds only the
// rows that fit into its height (the result's row window), its highlighted row is always the
// result's current row, and its keys, mouse and scroll bar move that row.
class ResultList : public QAbstractScrollArea, public DataLink {
    Q_OBJECT
public:
    static constexpr int DisplayWidth = 255;

    // Asks through the message boxes before it drops a changed row.
    explicit ResultList(MessageBox& messages, QWidget* parent = nullptr);
    ~ResultList() override;

    void setDataSource(DbDataSource* source);
    DbQuery* query() const;

    ListGeometry geometry() const { return m_geometry; }
    int rowsShown() const;
    // Rows drawn since the list was made; a scroll by a few rows draws only those that came in.
    int rowsDrawn() const { return m_rowsDrawn; }
    // The text shown in a window row.
    QString rowText(int row) const;
    // What the read of a window row found; a deleted row shows empty.
    RowState rowState(int row) const;
    int drawnRowCount() const;
    int selectedRow() const;
    bool hintShown() const;
    QString hintText() const;

    void perform(ListAction action);

    // DataLink
    void activeChanged(bool active) override;
    void rowChanged(const RowChange& change) override;
    void windowChanged() override;
    void sourceDestroyed() override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void selectRowAt(QPoint at);
    void selectWindowRow(int row);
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
    DbDataSource* m_source = nullptr;
    ListGeometry m_geometry;
    QPixmap m_canvas;
    int m_selectedRow = -1;
    int m_rowsDrawn = 0;
    int m_thumb = -1;
    int m_wheelRemainder = 0;
    CellHintController* m_hint;
};
