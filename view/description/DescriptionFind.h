#pragma once

#include "view/description/FindLoop.h"

#include <QObject>

class FindDialog;
class MessageBox;
class QTextEdit;

// Find in a rich text control: the modeless find dialog opened at the control's selection, and
// the find-next requests that select each match in turn.
class DescriptionFind : public QObject {
    Q_OBJECT
public:
    DescriptionFind(QTextEdit& edit, MessageBox& messages);

    FindDialog* dialog() const { return m_dialog; }
    // Opens the dialog with the selected text, or the last find text.
    void openDialog();
    // One find-next request; a message box says when nothing more is found.
    void findNext(const QString& text, const FindOptions& options);
    // Searches again with the dialog's text and choices.
    void findAgain();
    bool textUsed() const { return !m_loop.lastFindText().isEmpty(); }

private:
    QTextEdit& m_edit;
    MessageBox& m_messages;
    FindDialog* m_dialog;
    FindLoop m_loop;
};
