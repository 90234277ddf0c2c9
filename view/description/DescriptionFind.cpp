/*
 * Runs find requests for a QTextEdit through a modeless FindDialog and a FindLoop. openDialog
 * fills the dialog from the edit's selection via the loop. Each findNext, from the dialog's signal
 * or from findAgain, searches the document's text from the selection's start and either selects
 * the match or shows a message that nothing more was found.
 */
#include "view/description/DescriptionFind.h"

#include "richtext/TextFind.h"
#include "view/description/FindDialog.h"
#include "widgets/MessageBox.h"

#include <QTextCursor>
#include <QTextEdit>

DescriptionFind::DescriptionFind(QTextEdit& edit, MessageBox& messages)
    : QObject(&edit)
    , m_edit(edit)
    , m_messages(messages)
    , m_dialog(new FindDialog(&edit))
{
    // The dialog takes the font and palette of the edit's window.
    m_dialog->setAttribute(Qt::WA_WindowPropagation);
    connect(m_dialog, &FindDialog::findNext, this,
            [this](const QString& text, bool matchCase, bool wholeWord) {
                findNext(text, {matchCase, wholeWord});
            });
}

void DescriptionFind::openDialog()
{
    const QTextCursor cursor = m_edit.textCursor();
    m_dialog->setFindText(m_loop.open(cursor.selectionStart(), cursor.selectedText()));
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void DescriptionFind::findNext(const QString& text, const FindOptions& options)
{
    // Rebuilt at each request so the search sees the document as it is now; its offsets are used
    // directly as cursor positions below.
    const QString positions = RichText::documentPositionText(*m_edit.document());
    const auto search = [&](qsizetype from, const QString& needle, const FindOptions& choice) {
        return RichText::findText(positions, needle, from, -1, choice);
    };
    const auto match = m_loop.findNext(text, options, m_edit.textCursor().selectionStart(), search);
    if (!match) {
        m_messages.show(m_edit.window(), QStringLiteral("Information"),
                        FindLoop::noMoreMatchesMessage(), MessageBox::Icon::Information,
                        MessageBox::Ok, MessageBox::Ok);
        return;
    }
    QTextCursor found(m_edit.document());
    found.setPosition(int(match->start));
    // The anchor stays at the match's start and the cursor moves to its end, so the whole match is
    // selected.
    found.setPosition(int(match->start + match->length), QTextCursor::KeepAnchor);
    m_edit.setTextCursor(found);
}

void DescriptionFind::findAgain()
{
    findNext(m_dialog->findText(), m_dialog->options());
}
