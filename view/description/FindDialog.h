#pragma once

#include "view/description/FindLoop.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The modeless find dialog of a rich text control: a text, the match-case and whole-word
// choices and no choice of direction. It stays open across find-next requests, so the user
// can go on working in the control.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    // Offers a text, selected so that typing replaces it.
    void setFindText(const QString& text);
    QString findText() const;
    FindOptions options() const;

signals:
    void findNext(const QString& text, bool matchCase, bool wholeWord);
    // The dialog closed through Cancel, Esc or its close button.
    void closed();

private:
    void requestFindNext();

    QLineEdit* m_text;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QPushButton* m_findNext;
};
