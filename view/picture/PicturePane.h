#pragma once

#include "data/DataLink.h"

#include <QImage>
#include <QString>
#include <QWidget>

class DbDataSource;
class DbQuery;

// The picture of the current row, bound to the picture column of a result: drawn at its own
// size and centred, or stretched over the pane. Its clipboard commands can replace or remove the
// row's picture; the change goes into the row when the pane loses the focus or the result asks
// for pending changes, and into the file when the result settles the row.
class PicturePane : public QWidget, public DataLink {
    Q_OBJECT
public:
    explicit PicturePane(QWidget* parent = nullptr);
    ~PicturePane() override;

    void setDataSource(DbDataSource* source);
    void setDataField(const QString& column) { m_column = column; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    const QImage& picture() const { return m_picture; }
    bool isLoaded() const { return m_loaded; }
    // The picture was replaced or removed and not yet written into the row.
    bool isChanged() const { return m_changed; }

    // The clipboard commands.
    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard();
    // Loads the row's present picture again, dropping a change not yet written into the row.
    void reset();

    // DataLink
    void activeChanged(bool active) override;
    void rowChanged(const RowChange& change) override;
    void windowChanged() override;
    void sourceDestroyed() override;
    void updateRecord() override;
    void editCancelled() override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DbQuery* query() const;
    // Reads the current row's picture; raises the reader's error after showing the background.
    void load();
    bool rowCanChange() const;
    bool isActiveControl() const;

    DbDataSource* m_source = nullptr;
    QString m_column = QStringLiteral("f_resim");
    QImage m_picture;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_stretch = false;
};
