/*
 * Holds the chooser's model: the node tree, the caption text with its anchor and caret, the
 * highlighted node and whether the popup is open, and announces every change by a signal. Keys,
 * typed characters and pointer reports all end in setHighlighted, setCaptionText and
 * setTextSelection, which emit only on a real change. Opening records the node and the caption at
 * that moment and expands every group. Closing either commits m_chosen as the new caption or
 * restores what opening recorded. While the popup is open, moves and completion also set m_chosen.
 */
#include "view/chooser/ChooserState.h"

#include "view/chooser/ChooserCompletion.h"
#include "view/chooser/ChooserGeometry.h"

#include "text/AsciiCase.h"

using ChooserKeys::Command;

ChooserState::ChooserState(ChooserTree tree, QObject* parent)
    : QObject(parent)
    , m_tree(std::move(tree))
    , m_pageRows(ChooserGeometry::kDropDownCount)
{
}

void ChooserState::setCaption(const QString& caption)
{
    setCaptionText(caption);
    selectAll();
}

void ChooserState::showDictionary(const QString& caption)
{
    setCaption(caption);
    // The caption is shown as given even when no node carries it; only a matching node moves the
    // highlight.
    const int node = m_tree.findCaption(caption);
    if (node >= 0)
        setHighlighted(node);
}

int ChooserState::fieldImageIndex() const
{
    // A highlighted node that shows its own caption gives its selected image, or its plain image
    // when it has none.
    if (m_highlighted >= 0 && m_tree.node(m_highlighted).caption == m_caption) {
        const ChooserNode& node = m_tree.node(m_highlighted);
        return node.selectedImageIndex >= 0 ? node.selectedImageIndex : node.imageIndex;
    }
    return m_tree.imageIndexFor(m_caption);
}

bool ChooserState::canChoose(int node) const
{
    // A node must be selectable and, when a filter callback is set, must also pass that callback.
    return m_tree.node(node).selectable && (!m_canChoose || m_canChoose(node));
}

void ChooserState::selectAll()
{
    setTextSelection(0, int(m_caption.size()));
}

int ChooserState::alignedHighlight() const
{
    // Failing an exact match on the highlight, the first node whose caption equals the text after
    // ASCII upper-casing is taken, but only when the tree knows the caption.
    if (m_highlighted >= 0 && m_tree.node(m_highlighted).caption == m_caption)
        return m_highlighted;
    if (!m_tree.knowsCaption(m_caption))
        return -1;
    const QString wanted = AsciiCase::upper(m_caption);
    for (int i = 0; i < m_tree.count(); ++i) {
        if (AsciiCase::upper(m_tree.node(i).caption) == wanted)
            return i;
    }
    return -1;
}

void ChooserState::open()
{
    if (m_open)
        return;
    emit aboutToShowPopup();
    const int aligned = alignedHighlight();
    m_nodeAtOpening = aligned;
    m_captionAtOpening = m_caption;
    m_chosen = aligned;
    m_tree.expandAll();
    emit rowsChanged();
    // An empty caption opens with no highlight, even when a node was aligned.
    setHighlighted(!m_caption.isEmpty() && m_chosen >= 0 ? m_chosen : -1);
    m_open = true;
    m_pointerSeen = false;
    selectAll();
    emit editChanged();
    emit popupShowing();
    emit popupShown();
}

void ChooserState::close(bool accept)
{
    if (!m_open)
        return;
    // m_open is cleared before anything is emitted, so handlers already see the popup closed and a
    // nested close returns early.
    m_open = false;
    emit popupHiding();
    if (accept && m_chosen != m_nodeAtOpening) {
        // The chosen node stays highlighted, so that a pointer that merely passed over other rows
        // before the close does not decide what Enter completes to afterwards.
        setHighlighted(m_chosen);
        // countsAsChange makes the caption emit even when the text stays the same, as with two
        // nodes that carry one caption.
        setCaptionText(m_tree.node(m_chosen).caption, true);
        emit selectionChanged();
        m_modified = true;
    } else {
        // Cancelling, or accepting the node the popup opened on, restores the node and caption
        // recorded at opening.
        setHighlighted(m_nodeAtOpening);
        setCaptionText(m_nodeAtOpening >= 0 ? m_tree.node(m_nodeAtOpening).caption
                                            : m_captionAtOpening);
    }
    selectAll();
    emit editChanged();
    emit popupClosed(accept);
}

bool ChooserState::keyPress(int key, Qt::KeyboardModifiers modifiers)
{
    const Command command = ChooserKeys::commandFor(key, modifiers, m_open);
    switch (command) {
    case Command::None:
        return false;
    case Command::Open:
        open();
        return true;
    case Command::CloseAccept:
        close(true);
        return true;
    case Command::CloseCancel:
        close(false);
        return true;
    case Command::Enter: {
        const bool wasOpen = m_open;
        close(true);
        // Enter completes with an empty search text, which matches the first choosable node from
        // the highlight on; it counts as handled whenever the popup was open.
        return complete(QString()) || wasOpen;
    }
    case Command::FocusNext:
        close(true);
        // Tab is reported as unhandled, so the focus still moves on.
        return false;
    case Command::CaretHome:
        setTextSelection(0, 0);
        return true;
    case Command::CaretEnd:
        setTextSelection(int(m_caption.size()), int(m_caption.size()));
        return true;
    case Command::GrowSelection:
        if (selectionStart() > 0)
            setTextSelection(selectionEnd(), selectionStart() - 1);
        return true;
    default:
        if (!ChooserKeys::isMove(command))
            return false;
        move(command);
        return true;
    }
}

bool ChooserState::typeText(const QString& text)
{
    bool consumed = false;
    for (const char32_t c : text.toUcs4()) {
        // Each printable character is matched against the caption with the selection replaced by
        // it; other characters are skipped.
        if (!QChar::isPrint(c))
            continue;
        const QString typed = QString::fromUcs4(&c, 1);
        consumed |= complete(
            ChooserCompletion::searchText(m_caption, selectionStart(), selectionEnd(), typed));
    }
    return consumed;
}

void ChooserState::pointerMoved(QPoint position, int node)
{
    if (!m_open)
        return;
    // The pointer may rest where the popup appears; its first report only sets the position.
    if (!m_pointerSeen || position == m_lastPointer) {
        m_pointerSeen = true;
        m_lastPointer = position;
        return;
    }
    m_lastPointer = position;
    // A position off the rows keeps the current highlight.
    if (node >= 0)
        setHighlighted(node);
}

void ChooserState::choose(int node)
{
    if (!m_open || node < 0 || !canChoose(node))
        return;
    setHighlighted(node);
    m_chosen = node;
    close(true);
}

void ChooserState::toggle(int node)
{
    if (!m_tree.hasChildren(node))
        return;
    const bool collapse = m_tree.node(node).expanded;
    m_tree.setExpanded(node, !collapse);
    // A highlight inside the collapsed group moves up to the group, as it stays in view.
    if (collapse && m_highlighted >= 0 && m_tree.isAncestor(node, m_highlighted))
        setHighlighted(node);
    emit rowsChanged();
}

void ChooserState::move(Command command)
{
    const std::vector<int>& rows = m_tree.visibleRows();
    // When closed, moves walk all nodes in tree order; when open, they walk only the visible rows.
    const int count = m_open ? int(rows.size()) : m_tree.count();
    const int current =
        m_highlighted < 0 ? -1 : (m_open ? m_tree.rowOf(m_highlighted) : m_highlighted);
    const int target = ChooserKeys::moveTarget(command, current, count, m_pageRows);
    if (target < 0)
        return;
    const int node = m_open ? rows.at(size_t(target)) : target;
    setHighlighted(node);
    setCaptionText(m_tree.node(node).caption);
    if (m_open)
        m_chosen = node;
    emit selectionChanged();
    m_modified = true;
    selectAll();
}

bool ChooserState::complete(const QString& searchText)
{
    // The search starts at the highlight, or at the first node when there is none.
    const int start = m_highlighted >= 0 ? m_highlighted : (m_tree.count() > 0 ? 0 : -1);
    const int found = ChooserCompletion::findMatch(m_tree, start, searchText,
                                                   [this](int node) { return canChoose(node); });
    if (found < 0)
        return false;
    // A match inside a collapsed group opens the group, so that the highlight is seen.
    if (m_tree.reveal(found))
        emit rowsChanged();
    setHighlighted(found);
    if (m_open)
        m_chosen = found;
    const QString caption = m_tree.node(found).caption;
    const bool changes = caption != m_caption;
    setCaptionText(caption);
    // The completed part stays selected: typing "ab" into "Abacus" leaves anchor 6 and caret 2, so
    // the next character replaces "acus".
    setTextSelection(int(caption.size()), int(searchText.size()));
    if (changes) {
        emit selectionChanged();
        m_modified = true;
    }
    return true;
}

void ChooserState::setHighlighted(int node)
{
    if (node == m_highlighted)
        return;
    const int previous = m_highlighted;
    m_highlighted = node;
    emit highlightChanged(previous, node);
}

void ChooserState::setCaptionText(const QString& caption, bool countsAsChange)
{
    if (caption == m_caption && !countsAsChange)
        return;
    m_caption = caption;
    // The anchor and caret are cut to the new length, so the selection stays inside the text.
    m_anchor = std::min(m_anchor, int(caption.size()));
    m_caret = std::min(m_caret, int(caption.size()));
    emit changed();
    emit editChanged();
}

void ChooserState::setTextSelection(int anchor, int caret)
{
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    emit editChanged();
}
