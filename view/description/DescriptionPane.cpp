#include "view/description/DescriptionPane.h"

#include "desktop/Shell.h"
#include "richtext/Description.h"
#include "richtext/DocumentLinks.h"
#include "richtext/DocumentZoom.h"
#include "richtext/LinkDetection.h"
#include "richtext/ReadableDocument.h"
#include "richtext/RichTextMimeData.h"
#include "view/description/DescriptionFind.h"
#include "view/description/DescriptionPopup.h"
#include "view/list/ResultModel.h"
#include "widgets/ErrorReport.h"
#include "widgets/MenuKeys.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

// Values from this size up are loaded into a new document (see DescriptionPane::fill); smaller ones
// are laid out whole in less time than a new document takes.
constexpr qsizetype kLargeValue = 32 * 1024;

// The stored size of a value, in bytes or characters.
qsizetype storedSize(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    case QMetaType::QString:
        return value.toString().size();
    default:
        return 0;
    }
}

// Shows the hourglass pointer until the end of the scope.
auto busyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

DescriptionPane::DescriptionPane(Shell& shell, MessageBox& messages, QWidget* parent)
    : QTextEdit(parent)
    , m_shell(shell)
    , m_messages(messages)
    , m_find(new DescriptionFind(*this, messages))
    , m_popup(new DescriptionPopup(*this, *m_find))
{
    makeReadOnly();
    setUndoRedoEnabled(false);
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    // The pane opens its own menu on the right button's release and on the menu keys.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Button);
    document()->setDocumentMargin(0);
    setViewportMargins(TextInsetLeft, TextInset, TextInset, TextInset);

    // Any change of the text or its formats, a new text's too, makes the own document out of date.
    connect(this, &QTextEdit::textChanged, this, [this] { m_own.reset(); });
    connect(m_popup, &DescriptionPopup::editRequested, this,
            [this] { ErrorReport::guarded(m_messages, this, [this] { openViewer(); }); });
    loadStoredDocument(initialDocumentStream());
}

DescriptionPane::~DescriptionPane() = default;

void DescriptionPane::setModel(ResultModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &QAbstractItemModel::modelReset, this, &DescriptionPane::onModelReset);
}

bool DescriptionPane::boundToColumn() const
{
    return m_model && m_model->isActive() && !m_column.isEmpty();
}

void DescriptionPane::loadStoredDocument(const QByteArray& stream)
{
    loadRtf(documentOfStream(stream));
}

void DescriptionPane::loadRtf(const QByteArray& rtf)
{
    m_loading = true;
    fill(QVariant(rtf));
    m_loading = false;
    document()->setModified(false);
    showBeginning();
}

// Following the result.

void DescriptionPane::onModelReset()
{
    if (m_model->currentRow() >= 0) {
        m_loaded = false;
        return;
    }
    showCurrentRow();
}

void DescriptionPane::showCurrentRow()
{
    m_loaded = false;
    if (!boundToColumn()) {
        clear();
        return;
    }
    if (isVisible())
        loadDescription();
}

void DescriptionPane::makeReadOnly()
{
    setReadOnly(true);
    // setReadOnly leaves only mouse selection; the keys select and move the caret too.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void DescriptionPane::loadDescription()
{
    if (!boundToColumn() || m_loaded)
        return;
    m_loading = true;
    const auto done = qScopeGuard([this] {
        m_loading = false;
        makeReadOnly();
        document()->setModified(false);
    });
    m_loaded = true;
    // The document is cleared first, so an empty value keeps no bullet, alignment or colour.
    fill(m_model->fieldValue(m_column));
    showBeginning();
    emit descriptionLoaded();
}

void DescriptionPane::fill(const QVariant& value)
{
    m_own.reset();
    if (storedSize(value) < kLargeValue) {
        RichText::loadDescription(*document(), value, font(), m_shownBound);
        showAsSet(*document());
        return;
    }
    // A large text goes into a new document that the pane then shows. Filled in place, the edit's
    // own cursor would be dragged to the end of the new text, and taking it back from there lays
    // the whole text out at once: seconds for a text of megabytes. A document newly shown is laid
    // out from its beginning, the rest in steps between events.
    auto* filled = new QTextDocument(this);
    filled->setDocumentMargin(0);
    RichText::loadDescription(*filled, value, font(), m_shownBound);
    showAsSet(*filled);
    const QPointer<QTextDocument> previous = document();
    setDocument(filled);
    delete previous.data();
}

void DescriptionPane::showBeginning()
{
    QTextCursor start(document());
    setTextCursor(start);
    verticalScrollBar()->setValue(0);
}

void DescriptionPane::showAsSet(QTextDocument& document)
{
    if (m_zoom != Zoom::Normal)
        RichText::setZoom(document, font(), m_zoom);
    showReadable(document);
}

void DescriptionPane::showReadable(QTextDocument& document)
{
    // The text without a colour of its own is drawn in the palette's Text colour.
    const RichText::Surface surface{palette().color(viewport()->backgroundRole()),
                                    palette().color(QPalette::Text)};
    m_recoloured = RichText::showReadable(document, surface);
}

void DescriptionPane::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_own.reset();
    if (event->type() == QEvent::PaletteChange) {
        const bool modified = document()->isModified();
        showReadable(*document());
        document()->setModified(modified);
    }
}

void DescriptionPane::paintEvent(QPaintEvent* event)
{
    // A pane that was hidden when its row changed loads on its first paint.
    if (!m_loaded && boundToColumn()) {
        const auto busy = busyPointer();
        loadDescription();
    }
    QTextEdit::paintEvent(event);
}

// The viewer.

bool DescriptionPane::openViewer()
{
    return m_openViewer && m_openViewer(*this);
}

// The text's size.

void DescriptionPane::setZoom(int percent)
{
    const int valid = Zoom::valid(percent);
    if (valid == m_zoom)
        return;
    m_zoom = valid;
    RichText::setZoom(*document(), font(), m_zoom);
}

void DescriptionPane::zoomBy(Zoom::Step step)
{
    const int before = m_zoom;
    setZoom(Zoom::applied(step, m_zoom));
    if (m_zoom != before)
        emit zoomChanged(m_zoom);
}

std::unique_ptr<QTextDocument> DescriptionPane::ownDocument() const
{
    std::unique_ptr<QTextDocument> own = RichText::unzoomedCopy(*document(), font());
    RichText::restoreOwnColours(*own);
    return own;
}

void DescriptionPane::wheelEvent(QWheelEvent* event)
{
    if (const auto step = Zoom::stepForWheel(event->angleDelta().y(), event->modifiers())) {
        event->accept();
        zoomBy(*step);
        return;
    }
    QTextEdit::wheelEvent(event);
}

// Keys.

void DescriptionPane::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (const auto step = Zoom::stepForKey(key, event->modifiers())) {
        event->accept();
        zoomBy(*step);
        return;
    }
    if (MenuKeys::of(key, event->modifiers()) != MenuKeys::Key::None) {
        event->accept();
        showPopupMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if ((event->matches(QKeySequence::Paste) ||
         (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier)) &&
        !DescriptionPopup::clipboardPasteable()) {
        event->accept();
        return;
    }
    if (key == Qt::Key_F2 && modifiers == Qt::NoModifier) {
        // Only a control whose menu offers the viewer opens it.
        event->accept();
        if (m_popupOptions.testFlag(PopupOption::Edit))
            ErrorReport::guarded(m_messages, this, [this] { openViewer(); });
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        if (boundToColumn())
            showCurrentRow();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_loaded && boundToColumn()) {
        event->accept();
        loadDescription();
        return;
    }
    QTextEdit::keyPressEvent(event);
    // Keys that would edit the text stop here: the pane is read-only.
    if (!event->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Backspace ||
        key == Qt::Key_Return || key == Qt::Key_Enter)
        event->accept();
}

// Mouse.

int DescriptionPane::characterAt(const QPoint& viewportPoint) const
{
    const QPoint documentPoint =
        viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
}

void DescriptionPane::mousePressEvent(QMouseEvent* event)
{
    m_mousePressed = true;
    // A right click leaves the caret and the selection as they are.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressedLink.reset();
        const int at = characterAt(event->position().toPoint());
        if (at >= 0) {
            if (const auto link = RichText::linkSpanAt(*document(), at))
                m_pressedLink = std::make_pair(link->start, link->length);
        }
    }
    QTextEdit::mousePressEvent(event);
}

void DescriptionPane::mouseReleaseEvent(QMouseEvent* event)
{
    const auto pressed = std::exchange(m_pressedLink, std::nullopt);
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (std::exchange(m_mousePressed, false))
            showPopupMenu(event->globalPosition().toPoint());
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    const int at = characterAt(event->position().toPoint());
    const auto link = at >= 0 ? RichText::linkSpanAt(*document(), at) : std::nullopt;
    if (!link || std::make_pair(link->start, link->length) != *pressed)
        return;
    const QUrl target = RichText::openableLink(link->target);
    if (target.isEmpty())
        return;
    const auto busy = busyPointer();
    m_shell.open(target.toString());
}

void DescriptionPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_loaded && boundToColumn()) {
        event->accept();
        loadDescription();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

// The pop-up menu.

DescriptionMenu* DescriptionPane::popupMenu() const
{
    return m_popup->menu();
}

void DescriptionPane::showPopupMenu(const QPoint& globalPosition)
{
    m_mousePressed = false;
    m_popup->show(globalPosition, m_popupOptions);
}

// Clipboard.

QMimeData* DescriptionPane::createMimeDataFromSelection() const
{
    if (m_zoom == Zoom::Normal && !m_recoloured)
        return RichText::createMimeData(textCursor());
    // The copy carries the text's own sizes and colours: the same characters of the own document.
    // The edit asks at each step of a selection made with the mouse or the keys, for the
    // desktop's selection: the own document is made once for the text as it is.
    if (!m_own)
        m_own = ownDocument();
    QTextCursor selection(m_own.get());
    selection.setPosition(textCursor().anchor());
    selection.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
    return RichText::createMimeData(selection);
}

bool DescriptionPane::canInsertFromMimeData(const QMimeData*) const
{
    return false;
}

void DescriptionPane::insertFromMimeData(const QMimeData*) {}
