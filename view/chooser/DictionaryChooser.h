#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class ChooserPopup;
class ChooserState;
struct ChooserNode;
class ImageList;

// The field that names the chosen dictionary by its catalogue caption and drops the catalogue's
// tree below itself to choose another.
class DictionaryChooser : public QFrame {
    Q_OBJECT
public:
    explicit DictionaryChooser(QWidget* parent = nullptr);
    ~DictionaryChooser() override;

    QString caption() const;
    // Takes the text as it is, without looking for a node with that caption.
    void setCaption(const QString& caption);
    // Shows a dictionary chosen for the user, highlighted (ChooserState::showDictionary).
    void showDictionary(const QString& caption);
    void setImages(const ImageList* images);

    bool isModified() const;
    bool isDroppedDown() const;
    // May declare a node not choosable; every node may be chosen while none is set.
    void setChoosableCheck(std::function<bool(const ChooserNode&)> check);

    ChooserState* state() const { return m_state; }
    ChooserPopup* popup() const { return m_popup; }
    QRect arrowButtonRect() const;

signals:
    void changed();
    void selectionChanged();
    void aboutToShowPopup();
    void popupShown();
    void popupClosed(bool accept);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int scrollBarExtent() const;
    // The popup's width follows its widest caption, measured only while it is open or opening:
    // shaping every caption is a noticeable part of the program's start. Its rows per page,
    // which the closed field's keys use too, depend on its height alone.
    void layoutPopup(bool opening = false);
    void showPopup();
    void hidePopup();
    void pressedOutside(QWidget* receiver);
    void paintArrowButton(QPainter& painter);
    void paintCaption(QPainter& painter);
    void paintEditedCaption(QPainter& painter, const QRect& area);

    ChooserState* m_state;
    ChooserPopup* m_popup;
    const ImageList* m_images = nullptr;
    bool m_watching = false;
    bool m_arrowDown = false;
    bool m_leftHeld = false;
};
