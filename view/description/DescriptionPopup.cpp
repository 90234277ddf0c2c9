/*
 * Connects a text edit's right-click menu to the edit's own actions. show reads the edit's cursor,
 * character format and the clipboard into a PopupControlState, has the DescriptionMenu prepare its
 * entries from it, and pops the menu up. A chosen entry comes back through triggered to
 * entryTriggered, which calls the edit's clipboard operations, opens find, or emits editRequested.
 */
#include "view/description/DescriptionPopup.h"

#include "view/description/DescriptionFind.h"
#include "view/description/DescriptionMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

// Parented to the edit, so the popup and its menu are deleted along with it.
DescriptionPopup::DescriptionPopup(QTextEdit& edit, DescriptionFind& find)
    : QObject(&edit)
    , m_edit(edit)
    , m_find(find)
    , m_menu(new DescriptionMenu(&edit))
{
    connect(m_menu, &DescriptionMenu::triggered, this, &DescriptionPopup::entryTriggered);
}

bool DescriptionPopup::clipboardPasteable()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    const ClipboardOffer offer = clipboardOffer(*data);
    // The global qualifier reaches the free function, which this static member of the same name
    // would otherwise hide.
    return ::clipboardPasteable(offer.controlCanPaste, offer.formats);
}

PopupControlState DescriptionPopup::controlState() const
{
    const QTextCursor cursor = m_edit.textCursor();
    const QTextCharFormat format = cursor.charFormat();
    PopupControlState state;
    state.readOnly = m_edit.isReadOnly();
    state.textSelected = cursor.hasSelection();
    state.clipboardPasteable = clipboardPasteable();
    state.paragraphNumbered = cursor.currentList() != nullptr;
    // Weights heavier than Bold also count as bold.
    state.bold = format.fontWeight() >= QFont::Bold;
    state.italic = format.fontItalic();
    state.underline = format.fontUnderline();
    return state;
}

void DescriptionPopup::show(const QPoint& globalPosition, PopupOptions options)
{
    m_menu->prepare(options, controlState());
    // popup returns at once; the choice arrives later through triggered.
    m_menu->menu()->popup(globalPosition);
}

void DescriptionPopup::entryTriggered(PopupEntry entry)
{
    switch (entry) {
    case PopupEntry::Edit:
        emit editRequested();
        break;
    case PopupEntry::Cut:
        m_edit.cut();
        break;
    case PopupEntry::Copy:
        m_edit.copy();
        break;
    case PopupEntry::Paste:
        m_edit.paste();
        break;
    case PopupEntry::Find:
        m_find.openDialog();
        break;
    default:
        // The formatting entries are hidden while the pane is read-only, which it always is.
        break;
    }
}
