/*
 * Shows one column of a data source's current row as read-only rich text. rowChanged, and
 * activeChanged for a closed or empty result, lead to followCurrentRow. That marks the value
 * unloaded and loads it at once only while the pane is visible; otherwise the next paint, Enter
 * key or double-click loads it. m_loaded keeps a row from loading twice, and m_loading is set
 * while the document is refilled. A link opens only when the left button goes down and comes up on
 * the same link span.
 */
#include "view/DescriptionPane.h"

#include "data/DbDataSource.h"
#include "data/DbQuery.h"
#include "search/Shell.h"
#include "view/richtext/Description.h"
#include "view/richtext/DocumentLinks.h"
#include "view/richtext/LinkDetection.h"
#include "view/richtext/RichTextMimeData.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Shows the hourglass pointer until the end of the scope.
auto busyPointer()
{
    // The caller must keep the returned guard in a named variable; a discarded temporary restores
    // the pointer at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

TDBRichEdit::TDBRichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
    loadStoredDocument(initialDocumentStream());
}

TDBRichEdit::~TDBRichEdit()
{
    // Removes the pane's link from its source before the pane goes.
    setDataSource(nullptr);
}

void TDBRichEdit::setDataSource(DbDataSource* source)
{
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
}

DbQuery* TDBRichEdit::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool TDBRichEdit::boundToColumn() const
{
    const DbQuery* q = query();
    return q && q->isActive() && !m_column.isEmpty();
}

void TDBRichEdit::loadStoredDocument(const QByteArray& stream)
{
    m_loading = true;
    RichText::loadDescription(*document(), QVariant(documentOfStream(stream)), font());
    m_loading = false;
    showBeginning();
}

// Following the result.

void TDBRichEdit::activeChanged(bool active)
{
    // A result with rows goes on to tell its first row, which is loaded then, once.
    if (active && query()->recordCount() > 0) {
        m_loaded = false;
        return;
    }
    followCurrentRow();
}

void TDBRichEdit::rowChanged(const RowChange&)
{
    followCurrentRow();
}

void TDBRichEdit::sourceDestroyed()
{
    // Only the pointer is dropped, so the destructor's setDataSource(nullptr) calls nothing on the
    // source that went.
    m_source = nullptr;
}

void TDBRichEdit::followCurrentRow()
{
    // Reset first, so a hidden pane loads the new row on its next paint.
    m_loaded = false;
    if (!boundToColumn()) {
        clear();
        return;
    }
    if (isVisible())
        LoadDescription();
}

void TDBRichEdit::LoadDescription()
{
    if (!boundToColumn() || m_loaded)
        return;
    m_loading = true;
    // Runs on every way out after the flag checks, leaving the pane read-only and the loaded text
    // unmarked as an edit.
    const auto done = qScopeGuard([this] {
        m_loading = false;
        setReadOnly(true);
        document()->setModified(false);
    });
    // Set before the value is read, so a call back into LoadDescription from the load or from
    // descriptionLoaded's handlers returns at once.
    m_loaded = true;
    // The document is cleared first, so an empty value keeps no bullet, alignment or colour.
    RichText::loadDescription(*document(), query()->fieldValue(m_column), font());
    showBeginning();
    emit descriptionLoaded();
}

void TDBRichEdit::showBeginning()
{
    QTextCursor start(document());
    setTextCursor(start);
    verticalScrollBar()->setValue(0);
}

void TDBRichEdit::paintEvent(QPaintEvent* event)
{
    // A pane that was hidden when its row changed loads on its first paint.
    if (!m_loaded && boundToColumn()) {
        // The wait pointer lasts only while the description loads.
        const auto busy = busyPointer();
        LoadDescription();
    }
    QTextEdit::paintEvent(event);
}

// The viewer.

bool TDBRichEdit::OpenViewer()
{
    return m_viewerOpener ? m_viewerOpener(*this) : false;
}

// Keys.

void TDBRichEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        OpenViewer();
        return;
    }
    // Escape reloads the row's stored value through followCurrentRow; an unbound pane swallows the
    // key and does nothing.
    if (key == Qt::Key_Escape) {
        event->accept();
        if (boundToColumn())
            followCurrentRow();
        return;
    }
    // Enter loads only a pending value; otherwise it reaches QTextEdit and is swallowed below.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_loaded && boundToColumn()) {
        event->accept();
        LoadDescription();
        return;
    }
    QTextEdit::keyPressEvent(event);
    // Keys that would edit the text stop here: the pane is read-only.
    if (!event->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Backspace ||
        key == Qt::Key_Return || key == Qt::Key_Enter)
        event->accept();
}

// Mouse.

int TDBRichEdit::characterAt(const QPoint& viewportPoint) const
{
    // Viewport point plus scroll offsets gives document coordinates; ExactHit yields a negative
    // position off the text.
    const QPoint documentPoint =
        viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
}

void TDBRichEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Cleared on each left press, so a press off any link leaves nothing for the release to
        // match.
        m_pressedLink.reset();
        const int at = characterAt(event->position().toPoint());
        if (at >= 0) {
            if (const auto link = RichText::linkSpanAt(*document(), at))
                m_pressedLink = std::make_pair(link->start, link->length);
        }
    }
    QTextEdit::mousePressEvent(event);
}

void TDBRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken before the base handler runs, so every release, of any button, ends the pending link
    // press.
    const auto pressed = std::exchange(m_pressedLink, std::nullopt);
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    const int at = characterAt(event->position().toPoint());
    const auto link = at >= 0 ? RichText::linkSpanAt(*document(), at) : std::nullopt;
    // Start and length must match the press: pressing on a link at (10, 5) and releasing on one at
    // (20, 4) opens nothing.
    if (!link || std::make_pair(link->start, link->length) != *pressed)
        return;
    const QUrl target = RichText::openableLink(link->target);
    if (target.isEmpty())
        return;
    const auto busy = busyPointer();
    Shell::current().open(target.toString());
}

void TDBRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // On an unloaded value the double-click loads it instead of selecting a word.
    if (!m_loaded && boundToColumn()) {
        event->accept();
        LoadDescription();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

// Clipboard.

QMimeData* TDBRichEdit::createMimeDataFromSelection() const
{
    return RichText::createMimeData(textCursor());
}

bool TDBRichEdit::canInsertFromMimeData(const QMimeData*) const
{
    // Nothing can be pasted or dropped; insertFromMimeData is empty as well.
    return false;
}

void TDBRichEdit::insertFromMimeData(const QMimeData*) {}
