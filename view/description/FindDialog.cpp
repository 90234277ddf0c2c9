/*
 * Builds the modeless find dialog and turns its Find Next button into a findNext signal that
 * carries the text and both choices. The caller seeds the text with setFindText and learns through
 * closed when the dialog goes away.
 */
#include "view/description/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent)
    , m_text(new QLineEdit(this))
    , m_wholeWord(new QCheckBox(QStringLiteral("Match &whole word only"), this))
    , m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this))
    , m_findNext(new QPushButton(QStringLiteral("&Find Next"), this))
{
    setWindowTitle(QStringLiteral("Find"));
    // Modeless, so the control behind it stays usable between requests.
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(m_text);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_findNext->setObjectName(QStringLiteral("findNext"));
    cancel->setObjectName(QStringLiteral("cancel"));

    // As the default button, Find Next is pressed by Enter in the text field.
    m_findNext->setDefault(true);
    // Starts disabled; the textChanged connection below enables it only while the text is not
    // empty.
    m_findNext->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_findNext, 0, 2);
    layout->addWidget(m_wholeWord, 1, 0, 1, 2);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(m_matchCase, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);

    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::requestFindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires for accept and reject alike, so Cancel, Esc and the close button all end in
    // closed.
    connect(this, &QDialog::finished, this, &FindDialog::closed);
}

void FindDialog::setFindText(const QString& text)
{
    m_text->setText(text);
    m_text->selectAll();
}

QString FindDialog::findText() const
{
    return m_text->text();
}

FindOptions FindDialog::options() const
{
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

void FindDialog::requestFindNext()
{
    // Keeps an empty text from being emitted, however this slot is reached.
    if (m_text->text().isEmpty())
        return;
    const FindOptions chosen = options();
    emit findNext(m_text->text(), chosen.matchCase, chosen.wholeWord);
}
