/*
 * Takes the lookup text of the primary selection, or of the clipboard when the selection's lookup
 * text comes out empty.
 */
#include "app/SelectedText.h"

#include "app/LookupText.h"

#include <QClipboard>
#include <QGuiApplication>

QString selectedLookupText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString selected = lookupText(clipboard->text(QClipboard::Selection));
    return selected.isEmpty() ? lookupText(clipboard->text(QClipboard::Clipboard)) : selected;
}
