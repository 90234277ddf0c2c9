#pragma once

#include "view/description/PopupMenuLogic.h"

#include <QObject>

class DescriptionFind;
class DescriptionMenu;
class QPoint;
class QTextEdit;

// The pop-up menu of a description pane: prepares the menu for the pane's state at each opening
// and carries out the entries that a read-only pane offers. A selection in the pane is never an
// embedded object, so the menu never gains the entries for one.
class DescriptionPopup : public QObject {
    Q_OBJECT
public:
    DescriptionPopup(QTextEdit& edit, DescriptionFind& find);

    DescriptionMenu* menu() const { return m_menu; }
    // Prepares the entries for these options and the pane's state, and shows the menu.
    void show(const QPoint& globalPosition, PopupOptions options);
    // Whether the clipboard holds something that the pane could paste were it editable.
    static bool clipboardPasteable();

signals:
    // The Edit entry: the pane opens its viewer window.
    void editRequested();

private:
    PopupControlState controlState() const;
    void entryTriggered(PopupEntry entry);

    QTextEdit& m_edit;
    DescriptionFind& m_find;
    DescriptionMenu* m_menu;
};
