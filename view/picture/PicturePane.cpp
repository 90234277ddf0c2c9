#include "view/picture/PicturePane.h"

#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"
#include "data/DbDataSource.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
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
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

PicturePane::PicturePane(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

PicturePane::~PicturePane()
{
    setDataSource(nullptr);
}

void PicturePane::setDataSource(DbDataSource* source)
{
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
}

DbQuery* PicturePane::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void PicturePane::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

// Following the result, shown or hidden.

void PicturePane::activeChanged(bool active)
{
    // A result with rows goes on to tell its first row, which is loaded then, once.
    if (active && query()->recordCount() > 0) {
        m_picture = QImage();
        m_loaded = m_changed = false;
        return;
    }
    load();
}

void PicturePane::rowChanged(const RowChange&)
{
    load();
}

void PicturePane::windowChanged()
{
    load();
}

void PicturePane::editCancelled()
{
    load();
}

void PicturePane::sourceDestroyed()
{
    m_source = nullptr;
}

void PicturePane::load()
{
    m_picture = QImage();
    m_loaded = false;
    m_changed = false;
    update();
    const DbQuery* q = query();
    if (!q || !q->isActive())
        return;
    const BitmapReadResult read = BitmapReader::read(q->fieldBytes(m_column));
    if (read.failed())
        throw EngineError(read.error);
    m_picture = read.picture;
    m_loaded = true;
}

void PicturePane::reset()
{
    load();
}

void PicturePane::updateRecord()
{
    if (!m_changed)
        return;
    DbQuery* q = query();
    if (m_picture.isNull())
        q->clearField(m_column);
    else
        // Saved as the pane shows it: transparent parts on the pane's background.
        q->setFieldBytes(m_column,
                         BitmapWriter::write(m_picture, palette().color(backgroundRole())));
    m_changed = false;
}

// Clipboard.

bool PicturePane::rowCanChange() const
{
    const DbQuery* q = query();
    return q && q->isActive() && q->currentIndex() >= 0 && q->currentIndex() < q->recordCount() &&
           q->canModify();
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
    query()->edit();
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
    query()->edit();
    m_picture = pasted;
    m_changed = true;
    update();
}

// Painting.

bool PicturePane::isActiveControl() const
{
    return window()->focusWidget() == this;
}

void PicturePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
        painter.drawImage(pictureTarget(m_picture.size(), size(), m_stretch), m_picture);
    }
    if (isActiveControl()) {
        painter.setPen(WindowFrameColour);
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
    const DbQuery* q = query();
    if (!m_changed || !q || q->state() == DbQuery::State::Browse ||
        q->state() == DbQuery::State::Inactive)
        return;
    try {
        updateRecord();
    } catch (...) {
        // The pane keeps the focus and its change; the error goes to the report.
        setFocus();
        throw;
    }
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
        if (!m_loaded)
            load();
    } else if (is(Qt::NoModifier, Qt::Key_Down) || is(Qt::NoModifier, Qt::Key_Right))
        focusNextChild();
    else if (is(Qt::NoModifier, Qt::Key_Up) || is(Qt::NoModifier, Qt::Key_Left))
        focusPreviousChild();
    else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PicturePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void PicturePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_loaded)
        load();
    emit doubleClicked();
}
