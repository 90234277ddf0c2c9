#pragma once

#include "view/chooser/ChooserKeys.h"
#include "view/chooser/ChooserTree.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <functional>

// The dictionary chooser without its widgets: caption, highlighted node, the open and closed
// states with what is remembered at opening, the text selection of the field, and what keys,
// typed characters and the pointer do to them. The widgets show the state and pass input on.
class ChooserState : public QObject {
    Q_OBJECT
public:
    explicit ChooserState(ChooserTree tree, QObject* parent = nullptr);

    const ChooserTree& tree() const { return m_tree; }

    QString caption() const { return m_caption; }
    // The program's way to set the caption: taken as it is, the highlight stays.
    void setCaption(const QString& caption);
    // A dictionary chosen for the user (by a later start): its caption, and the highlight on its
    // node, so that the keys move on from it.
    void showDictionary(const QString& caption);

    int highlighted() const { return m_highlighted; }
    bool isOpen() const { return m_open; }
    int chosen() const { return m_chosen; }
    int nodeAtOpening() const { return m_nodeAtOpening; }
    QString captionAtOpening() const { return m_captionAtOpening; }

    // The picture shown beside the caption: the highlighted node's when its caption is the
    // caption, else the caption-to-icon map's; -1 for none.
    int fieldImageIndex() const;

    int selectionStart() const { return std::min(m_anchor, m_caret); }
    int selectionEnd() const { return std::max(m_anchor, m_caret); }
    int caretPosition() const { return m_caret; }
    // The field shows a caret only while the popup is open.
    bool caretVisible() const { return m_open; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Rows that the popup's tree shows at once; Page Up and Page Down move one more than this.
    int pageRows() const { return m_pageRows; }
    void setPageRows(int rows) { m_pageRows = rows; }

    // Decides whether a node may be chosen; every selectable node may when none is set.
    void setCanChoose(std::function<bool(int)> canChoose) { m_canChoose = std::move(canChoose); }
    bool canChoose(int node) const;

    // Entering the field selects the whole caption.
    void selectAll();

    void open();
    void close(bool accept);

    // A key while the field has the focus; false when the key is not consumed.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers);
    // Typed characters, each completed in turn; false when none was consumed.
    bool typeText(const QString& text);

    // The pointer moved over the popup's tree at `position`, over `node` (-1 for no row).
    void pointerMoved(QPoint position, int node);
    // A left release over a row: the row is chosen and the popup closes with accept.
    void choose(int node);
    // A press on a node's plus/minus box.
    void toggle(int node);

signals:
    void changed();
    void selectionChanged();
    void aboutToShowPopup();
    // The popup is to be shown now, after the highlight has been brought in line.
    void popupShowing();
    void popupShown();
    void popupHiding();
    void popupClosed(bool accept);
    void highlightChanged(int previous, int current);
    // Caption, text selection or caret changed: the field needs painting.
    void editChanged();
    // Nodes were expanded or collapsed.
    void rowsChanged();

private:
    int alignedHighlight() const;
    void move(ChooserKeys::Command command);
    bool complete(const QString& searchText);
    void setHighlighted(int node);
    void setCaptionText(const QString& caption, bool countsAsChange = false);
    void setTextSelection(int anchor, int caret);

    ChooserTree m_tree;
    QString m_caption;
    int m_highlighted = -1;
    bool m_open = false;
    int m_nodeAtOpening = -1;
    QString m_captionAtOpening;
    int m_chosen = -1;
    int m_anchor = 0;
    int m_caret = 0;
    bool m_modified = false;
    int m_pageRows;
    bool m_pointerSeen = false;
    QPoint m_lastPointer;
    std::function<bool(int)> m_canChoose;
};
