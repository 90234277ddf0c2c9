/*
 * Shows and edits the current row's picture from a ResultModel. load() reads the column's bytes
 * with BitmapReader into m_picture. The clipboard commands begin the model's edit and then replace
 * or clear the picture. writeChange() hands a changed picture back through that edit as
 * BitmapWriter bytes. m_loaded and m_changed are shared by these paths: load() clears both, cut
 * and paste set m_changed, and writeChange() clears it again. The model's leavingRow signal, and
 * losing the focus while an edit is begun, both call writeChange(), so a change reaches the row
 * before the pane moves on.
 */
#include "view/picture/PicturePane.h"

#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"
#include "view/list/ResultModel.h"
#include "view/picture/PictureLayout.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The system's window-frame colour, which outlines the pane while it is the active control.
const QColor WindowFrameColour(Qt::black);

bool isKey(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // The keypad modifier is masked out so that keypad Enter or Insert count as the main keys;
    // every other modifier must match exactly, so Ctrl+Shift+C is not taken for Ctrl+C.
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

PicturePane::PicturePane(QWidget* parent)
    : QWidget(parent)
{
    // StrongFocus lets the pane take the focus by Tab and by click, which its key commands and its
    // focus frame rely on.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

PicturePane::~PicturePane() = default;

void PicturePane::setModel(ResultModel* model)
{
    // Disconnecting the old model first stops its signals from still reaching the pane after the
    // switch.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!m_model)
        return;
    connect(m_model, &QAbstractItemModel::modelReset, this, &PicturePane::onModelReset);
    // leavingRow writes a pending change into the edit before the row goes, and a dropped edit
    // reloads the row's stored picture.
    connect(m_model, &ResultModel::leavingRow, this, &PicturePane::writeChange);
    connect(m_model, &ResultModel::editDropped, this, &PicturePane::reload);
}

void PicturePane::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

// Following the model.

void PicturePane::onModelReset()
{
    // With a current row the pane only empties itself, and the row's picture is left for
    // showCurrentRow() to read, so it is read once.
    if (m_model->currentRow() >= 0) {
        m_picture = QImage();
        m_loaded = m_changed = false;
        return;
    }
    reload();
}

std::optional<QString> PicturePane::showCurrentRow()
{
    return load();
}

std::optional<QString> PicturePane::load()
{
    // Cleared before reading, so a failed read or an inactive model leaves the pane empty instead
    // of showing the previous row's picture.
    m_picture = QImage();
    m_loaded = false;
    m_changed = false;
    update();
    if (!m_model || !m_model->isActive())
        return std::nullopt;
    const BitmapReadResult read = BitmapReader::read(m_model->fieldValue(m_column).toByteArray());
    // On a failed read m_loaded stays false, which lets Enter or a double-click try again.
    if (read.failed())
        return read.error;
    m_picture = read.picture;
    m_loaded = true;
    return std::nullopt;
}

void PicturePane::reload()
{
    if (const std::optional<QString> failure = load())
        emit failed(*failure);
}

void PicturePane::reset()
{
    reload();
}

void PicturePane::writeChange()
{
    // m_changed is checked first, so nothing is written unless cut or paste changed the picture.
    if (!m_changed || !m_model)
        return;
    // A removed picture is written as an empty byte array.
    if (m_picture.isNull())
        m_model->edit().setPicture(QByteArray());
    else
        // Saved as the pane shows it: transparent parts on the pane's background.
        m_model->edit().setPicture(
            BitmapWriter::write(m_picture, palette().color(backgroundRole())));
    // Cleared so that a later focus loss or leavingRow does not write the same change twice.
    m_changed = false;
}

// Clipboard.

bool PicturePane::rowCanChange() const
{
    return m_model && m_model->rowCanChange();
}

void PicturePane::copyToClipboard() const
{
    if (!m_picture.isNull())
        QGuiApplication::clipboard()->setImage(m_picture);
}

void PicturePane::cutToClipboard()
{
    if (m_picture.isNull() || !rowCanChange())
        return;
    // The edit is begun before the picture changes; focusOutEvent writes only while an edit is
    // begun.
    m_model->edit().begin();
    copyToClipboard();
    m_picture = QImage();
    m_changed = true;
    update();
}

void PicturePane::pasteFromClipboard()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage() || !rowCanChange())
        return;
    const QImage pasted = qvariant_cast<QImage>(mime->imageData());
    if (pasted.isNull())
        return;
    m_model->edit().begin();
    m_picture = pasted;
    m_changed = true;
    update();
}

// Painting.

bool PicturePane::isActiveControl() const
{
    // The window's focus widget, not hasFocus(), so the frame follows the control that holds the
    // window's focus.
    return window()->focusWidget() == this;
}

void PicturePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Smoothing is needed only when stretched; at its own size the picture maps pixel for
        // pixel.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
        painter.drawImage(pictureTarget(m_picture.size(), size(), m_stretch), m_picture);
    }
    if (isActiveControl()) {
        painter.setPen(WindowFrameColour);
        // Shrunk by one pixel so that the frame's right and bottom edges fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PicturePane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PicturePane::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
    if (m_model && m_model->edit().isBegun())
        writeChange();
}

// Keys and mouse.

void PicturePane::keyPressEvent(QKeyEvent* event)
{
    const auto is = [event](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        return isKey(*event, modifiers, key);
    };
    if (is(Qt::ControlModifier, Qt::Key_C) || is(Qt::ControlModifier, Qt::Key_Insert))
        copyToClipboard();
    else if (is(Qt::ControlModifier, Qt::Key_X) || is(Qt::ShiftModifier, Qt::Key_Delete))
        cutToClipboard();
    else if (is(Qt::ControlModifier, Qt::Key_V) || is(Qt::ShiftModifier, Qt::Key_Insert))
        pasteFromClipboard();
    else if (is(Qt::NoModifier, Qt::Key_Escape))
        reset();
    else if (is(Qt::NoModifier, Qt::Key_Return) || is(Qt::NoModifier, Qt::Key_Enter)) {
        // Enter only retries a picture that was not loaded.
        if (!m_loaded)
            reload();
    } else if (is(Qt::NoModifier, Qt::Key_Down) || is(Qt::NoModifier, Qt::Key_Right))
        focusNextChild();
    else if (is(Qt::NoModifier, Qt::Key_Up) || is(Qt::NoModifier, Qt::Key_Left))
        focusPreviousChild();
    else {
        // Other keys go to QWidget, which ignores them so that they reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PicturePane::mousePressEvent(QMouseEvent* event)
{
    // Only the left button takes the focus, but every press is accepted so that it does not reach
    // the parent.
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void PicturePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_loaded)
        reload();
    // Emitted even when the reload failed.
    emit doubleClicked();
}
