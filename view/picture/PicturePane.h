#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ResultModel;

// The picture of the current row, bound to the picture column of a result model: drawn at its
// own size and centred, or stretched over the pane. Its clipboard commands can replace or remove
// the row's picture; the change goes into the model's edit when the pane loses the focus or the
// row is about to be left, and into the file when the model settles the row.
class PicturePane : public QWidget {
    Q_OBJECT
public:
    explicit PicturePane(QWidget* parent = nullptr);
    ~PicturePane() override;

    void setModel(ResultModel* model);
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
    // Shows the model's current row; the error when its picture cannot be read.
    std::optional<QString> showCurrentRow();
    // Writes a change not yet written into the model's edit.
    void writeChange();

signals:
    void doubleClicked();
    // The picture of the row could not be read by a command of the pane.
    void failed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The model was laid anew: a result with a current row goes on to tell it, which is loaded
    // then, once.
    void onModelReset();
    // Reads the current row's picture; the reader's error after showing the background.
    std::optional<QString> load();
    // As load(), telling its error by failed().
    void reload();
    bool rowCanChange() const;
    bool isActiveControl() const;

    QPointer<ResultModel> m_model;
    QString m_column = QStringLiteral("f_resim");
    QImage m_picture;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_stretch = false;
};
