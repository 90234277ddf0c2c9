/*
 * Checks the menu logic behind the popup of the description pane and the viewer text area.
 * preparePopupMenu turns a PopupOptions set and a PopupControlState into one PopupEntryState per
 * entry, and the tests check which entries are visible, enabled, ticked and given a shortcut. Each
 * test slot reads its rows from the matching _data slot and sets only the PopupControlState fields
 * it needs, leaving the rest at their defaults. The menu is compared as its visible captions
 * joined with '|', where separator entries show as '-'. Clipboard formats are written in the data
 * as comma-separated letters, turned into ClipboardFormat lists and back by the two helpers below,
 * so that the expected offers read as short strings.
 */
#include "view/description/PopupMenuLogic.h"

#include <QMimeData>
#include <QtTest>

// Registers the flags type with QMetaType so that it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(PopupOptions)

namespace {

using O = PopupOption;

// The option set the viewer text area rows use: the three clipboard entries and three format
// entries, with no edit, style, find, replace, insert-object or spell-check option.
const PopupOptions viewerTextOptions =
    O::Cut | O::Copy | O::Paste | O::Font | O::Bullet | O::Paragraph;

// The visible captions in menu order, joined with "|".
QString visibleCaptions(const std::array<PopupEntryState, popupEntryCount>& menu)
{
    QStringList shown;
    for (const PopupEntryState& entry : menu) {
        // Hidden entries are dropped, so a menu with nothing visible yields an empty string, which
        // QCOMPARE treats as equal to a null QString.
        if (entry.visible)
            shown.append(entry.caption);
    }
    return shown.join(QLatin1Char('|'));
}

// Indexes the array by the entry's enum value. This is only correct while the array is in
// PopupEntry order, which visibleEntries checks against popupEntries().
const PopupEntryState& stateOf(const std::array<PopupEntryState, popupEntryCount>& menu,
                               PopupEntry entry)
{
    return menu[static_cast<std::size_t>(entry)];
}

// "M,E,B,O" for metafile, enhanced metafile, bitmap and other formats.
QString formatLetters(const QList<ClipboardFormat>& formats)
{
    QStringList letters;
    for (ClipboardFormat format : formats) {
        // Each format named here adds one letter, and the list order is kept, because the
        // pasteable rows depend on which formats appear together.
        switch (format) {
        case ClipboardFormat::MetafilePicture:
            letters.append(QStringLiteral("M"));
            break;
        case ClipboardFormat::EnhancedMetafile:
            letters.append(QStringLiteral("E"));
            break;
        case ClipboardFormat::Bitmap:
            letters.append(QStringLiteral("B"));
            break;
        case ClipboardFormat::Other:
            letters.append(QStringLiteral("O"));
            break;
        }
    }
    return letters.join(QLatin1Char(','));
}

// Turns test data back into formats: any letter other than M, E or B becomes Other. SkipEmptyParts
// makes an empty string give an empty list, so the "no formats" rows pass no formats at all.
QList<ClipboardFormat> formatsFromLetters(const QString& letters)
{
    QList<ClipboardFormat> formats;
    for (const QString& letter : letters.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (letter == QLatin1String("M"))
            formats.append(ClipboardFormat::MetafilePicture);
        else if (letter == QLatin1String("E"))
            formats.append(ClipboardFormat::EnhancedMetafile);
        else if (letter == QLatin1String("B"))
            formats.append(ClipboardFormat::Bitmap);
        else
            formats.append(ClipboardFormat::Other);
    }
    return formats;
}

} // namespace

// Each private slot X is a data-driven QtTest case whose rows come from X_data. The moc include at
// the end is needed because this Q_OBJECT class is declared in a .cpp file.
class TestPopupMenu : public QObject {
    Q_OBJECT
private slots:
    void visibleEntries_data();
    void visibleEntries();
    void effectiveOptions_data();
    void effectiveOptions();
    void enabledStates_data();
    void enabledStates();
    void ticks_data();
    void ticks();
    void shortcutsShown_data();
    void shortcutsShown();
    void pasteable_data();
    void pasteable();
    void clipboardOffer_data();
    void clipboardOffer();
};

// Rows give the options, the three state flags and the expected visible captions. Read-only keeps
// only edit (captioned &View), cut, copy, paste and find. Spell check needs both its class and an
// editable control, and objectsDisabled hides insert object. The grouped rows further down pin
// down when a '-' separator appears between two groups.
void TestPopupMenu::visibleEntries_data()
{
    QTest::addColumn<PopupOptions>("options");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("spellCheckClass");
    QTest::addColumn<bool>("objectsDisabled");
    QTest::addColumn<QString>("shown");

    const PopupOptions all = allPopupOptions();
    // Everything except spell check, which needs spellCheckClass; each group is parted from the
    // next by '-'.
    const QString fullEditable =
        QStringLiteral("&Edit|-|Cu&t|&Copy|&Paste|-|B&old|&Italic|&Underline|-|&Font|&Bullet Style|"
                       "P&aragraph|&Tabs|-|Fin&d|&Replace|-|Insert &Object...");

    QTest::newRow("pane: read-only, all options")
        << all << true << false << false << QStringLiteral("&View|-|Cu&t|&Copy|&Paste|-|Fin&d");
    QTest::newRow("viewer text area: read-only")
        << viewerTextOptions << true << false << false << QStringLiteral("Cu&t|&Copy|&Paste");
    QTest::newRow("editable, all options") << all << false << false << false << fullEditable;
    QTest::newRow("editable, spell-check class")
        << all << false << true << false << fullEditable + QStringLiteral("|Check &Spelling");
    // Read-only wins over the spell-check class, so the entry stays hidden and no separator is
    // added for it.
    QTest::newRow("read-only keeps no spell check for its class")
        << all << true << true << false << QStringLiteral("&View|-|Cu&t|&Copy|&Paste|-|Fin&d");
    QTest::newRow("editable, objects disabled")
        << all << false << false << true
        << QStringLiteral("&Edit|-|Cu&t|&Copy|&Paste|-|B&old|&Italic|&Underline|-|&Font|"
                          "&Bullet Style|P&aragraph|&Tabs|-|Fin&d|&Replace");
    QTest::newRow("viewer text area options, editable")
        << viewerTextOptions << false << false << false
        << QStringLiteral("Cu&t|&Copy|&Paste|-|&Font|&Bullet Style|P&aragraph");
    // With no options nothing is visible, not even a separator, so the joined captions are empty.
    QTest::newRow("no options") << PopupOptions() << false << false << false << QString();

    // Separator after edit: edit and any other option.
    QTest::newRow("edit alone") << PopupOptions(O::Edit) << false << false << false
                                << QStringLiteral("&Edit");
    QTest::newRow("edit and find")
        << (O::Edit | O::Find) << false << false << false << QStringLiteral("&Edit|-|Fin&d");
    // Spell check outside its class is hidden, so it brings no separator after edit.
    QTest::newRow("edit and spell check, other class")
        << (O::Edit | O::MSWordSpellCheck) << false << false << false << QStringLiteral("&Edit");
    QTest::newRow("edit and spell check, its class")
        << (O::Edit | O::MSWordSpellCheck) << false << true << false
        << QStringLiteral("&Edit|-|Check &Spelling");
    QTest::newRow("edit and copy")
        << (O::Edit | O::Copy) << false << false << false << QStringLiteral("&Edit|-|&Copy");
    // Read-only removes bold, which leaves edit alone, under its read-only caption, with no
    // separator after it.
    QTest::newRow("read-only edit and bold")
        << (O::Edit | O::Bold) << true << false << false << QStringLiteral("&View");

    // Separator after the clipboard entries: one of them and any option from bold onwards.
    QTest::newRow("cut and bold") << (O::Cut | O::Bold) << false << false << false
                                  << QStringLiteral("Cu&t|-|B&old");
    QTest::newRow("copy and spell check, its class")
        << (O::Copy | O::MSWordSpellCheck) << false << true << false
        << QStringLiteral("&Copy|-|Check &Spelling");
    QTest::newRow("paste and insert object")
        << (O::Paste | O::InsertObject) << false << false << false
        << QStringLiteral("&Paste|-|Insert &Object...");
    // The separator after paste still appears when objectsDisabled hides the insert-object entry,
    // so the expected menu ends in '-'. Compare the font row below, where a hidden insert-object
    // entry brings no separator.
    QTest::newRow("paste and insert object, objects disabled")
        << (O::Paste | O::InsertObject) << false << false << true << QStringLiteral("&Paste|-");
    // Read-only drops bold, so copy gets no separator after it.
    QTest::newRow("copy and bold, read-only")
        << (O::Copy | O::Bold) << true << false << false << QStringLiteral("&Copy");

    // Separator after the style entries: one of them and any option from font onwards.
    QTest::newRow("bold and font")
        << (O::Bold | O::Font) << false << false << false << QStringLiteral("B&old|-|&Font");
    QTest::newRow("italic and find")
        << (O::Italic | O::Find) << false << false << false << QStringLiteral("&Italic|-|Fin&d");
    // Two entries of the same group are never parted by a separator.
    QTest::newRow("bold and italic")
        << (O::Bold | O::Italic) << false << false << false << QStringLiteral("B&old|&Italic");
    QTest::newRow("underline and spell check, other class")
        << (O::Underline | O::MSWordSpellCheck) << false << false << false
        << QStringLiteral("&Underline");

    // Separator after the format entries: one of them and find, replace, a shown insert-object
    // entry or spell check.
    QTest::newRow("tabs and replace")
        << (O::Tabs | O::Replace) << false << false << false << QStringLiteral("&Tabs|-|&Replace");
    QTest::newRow("font and insert object") << (O::Font | O::InsertObject) << false << false
                                            << false << QStringLiteral("&Font|-|Insert &Object...");
    // For the separator after the format group, only an insert-object entry that is shown counts.
    QTest::newRow("font and insert object, objects disabled")
        << (O::Font | O::InsertObject) << false << false << true << QStringLiteral("&Font");
    QTest::newRow("bullet and spell check, its class")
        << (O::Bullet | O::MSWordSpellCheck) << false << true << false
        << QStringLiteral("&Bullet Style|-|Check &Spelling");
    QTest::newRow("paragraph and spell check, other class")
        << (O::Paragraph | O::MSWordSpellCheck) << false << false << false
        << QStringLiteral("P&aragraph");
    // Font and paragraph are both format entries, so no separator comes between them.
    QTest::newRow("font and paragraph") << (O::Font | O::Paragraph) << false << false << false
                                        << QStringLiteral("&Font|P&aragraph");

    // Separator after find and replace: a shown insert-object entry and find or replace.
    QTest::newRow("find and insert object") << (O::Find | O::InsertObject) << false << false
                                            << false << QStringLiteral("Fin&d|-|Insert &Object...");
    // Replace with a hidden insert-object entry shows no separator.
    QTest::newRow("replace and insert object, objects disabled")
        << (O::Replace | O::InsertObject) << false << false << true << QStringLiteral("&Replace");
    // Insert object has no group before it here, so nothing precedes it.
    QTest::newRow("insert object alone") << PopupOptions(O::InsertObject) << false << false << false
                                         << QStringLiteral("Insert &Object...");
    // Read-only drops replace but keeps find.
    QTest::newRow("find and replace, read-only")
        << (O::Find | O::Replace) << true << false << false << QStringLiteral("Fin&d");
}

// Builds the menu from the row's options and state flags and compares the visible captions. It
// then checks that each array slot holds the entry popupEntries() lists at that index, the
// ordering that stateOf relies on.
void TestPopupMenu::visibleEntries()
{
    QFETCH(PopupOptions, options);
    QFETCH(bool, readOnly);
    QFETCH(bool, spellCheckClass);
    QFETCH(bool, objectsDisabled);
    QFETCH(QString, shown);

    PopupControlState state;
    state.readOnly = readOnly;
    state.spellCheckClass = spellCheckClass;
    state.objectsDisabled = objectsDisabled;
    const auto menu = preparePopupMenu(options, state);

    QCOMPARE(visibleCaptions(menu), shown);
    for (std::size_t i = 0; i < menu.size(); ++i)
        QCOMPARE(menu[i].entry, popupEntries()[i].entry);
}

// Passes every option through effectivePopupOptions. An editable control keeps all options except
// spell check, unless it is of the spell-check class. A read-only control keeps the same five
// options whatever its class.
void TestPopupMenu::effectiveOptions_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("spellCheckClass");
    QTest::addColumn<PopupOptions>("effective");

    const PopupOptions all = allPopupOptions();
    const PopupOptions readOnlyKept = O::Edit | O::Cut | O::Copy | O::Paste | O::Find;
    QTest::newRow("editable") << false << false << (all & ~PopupOptions(O::MSWordSpellCheck));
    QTest::newRow("editable, spell-check class") << false << true << all;
    QTest::newRow("read-only") << true << false << readOnlyKept;
    QTest::newRow("read-only, spell-check class") << true << true << readOnlyKept;
}

void TestPopupMenu::effectiveOptions()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, spellCheckClass);
    QFETCH(PopupOptions, effective);

    PopupControlState state;
    state.readOnly = readOnly;
    state.spellCheckClass = spellCheckClass;
    QCOMPARE(effectivePopupOptions(allPopupOptions(), state), effective);
}

// Columns are read-only, selection and pasteable clipboard, followed by the expected enabled flags
// of cut, copy and paste. Copy needs a selection. Cut needs a selection and an editable control.
// Paste needs a pasteable clipboard and an editable control. For example, the row with read-only,
// a selection and a pasteable clipboard enables copy only.
void TestPopupMenu::enabledStates_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("textSelected");
    QTest::addColumn<bool>("pasteable");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("paste");

    QTest::newRow("read-only, nothing selected")
        << true << false << false << false << false << false;
    QTest::newRow("read-only, text selected") << true << true << false << false << true << false;
    // Read-only disables paste even when the clipboard could be pasted.
    QTest::newRow("read-only, pasteable clipboard")
        << true << true << true << false << true << false;
    QTest::newRow("editable, nothing selected")
        << false << false << false << false << false << false;
    QTest::newRow("editable, text selected") << false << true << false << true << true << false;
    QTest::newRow("editable, pasteable clipboard")
        << false << false << true << false << false << true;
    QTest::newRow("editable, selection and clipboard")
        << false << true << true << true << true << true;
}

// Beyond the three clipboard entries, edit and find must be enabled in every row, whatever the
// selection or clipboard.
void TestPopupMenu::enabledStates()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, textSelected);
    QFETCH(bool, pasteable);
    QFETCH(bool, cut);
    QFETCH(bool, copy);
    QFETCH(bool, paste);

    PopupControlState state;
    state.readOnly = readOnly;
    state.textSelected = textSelected;
    state.clipboardPasteable = pasteable;
    const auto menu = preparePopupMenu(allPopupOptions(), state);

    QCOMPARE(stateOf(menu, PopupEntry::Cut).enabled, cut);
    QCOMPARE(stateOf(menu, PopupEntry::Copy).enabled, copy);
    QCOMPARE(stateOf(menu, PopupEntry::Paste).enabled, paste);
    QVERIFY(stateOf(menu, PopupEntry::Edit).enabled);
    QVERIFY(stateOf(menu, PopupEntry::Find).enabled);
}

// Each row sets the four state flags that give ticks. The numbered-paragraph flag ticks the bullet
// entry, not a numbering entry.
void TestPopupMenu::ticks_data()
{
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");

    QTest::newRow("plain") << false << false << false << false;
    QTest::newRow("numbered paragraph") << true << false << false << false;
    QTest::newRow("bold") << false << true << false << false;
    QTest::newRow("italic") << false << false << true << false;
    QTest::newRow("underline") << false << false << false << true;
    QTest::newRow("all") << true << true << true << true;
}

void TestPopupMenu::ticks()
{
    QFETCH(bool, numbered);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);

    PopupControlState state;
    state.paragraphNumbered = numbered;
    state.bold = bold;
    state.italic = italic;
    state.underline = underline;
    const auto menu = preparePopupMenu(allPopupOptions(), state);

    // Every entry of the menu is checked, so a tick on any entry other than bullet, bold, italic
    // or underline fails the row.
    for (const PopupEntryState& entry : menu) {
        bool expected = false;
        if (entry.entry == PopupEntry::Bullet)
            expected = numbered;
        else if (entry.entry == PopupEntry::Bold)
            expected = bold;
        else if (entry.entry == PopupEntry::Italic)
            expected = italic;
        else if (entry.entry == PopupEntry::Underline)
            expected = underline;
        QCOMPARE(entry.checked, expected);
    }
}

// The entry is stored as an int because PopupEntry has no declared metatype here; the slot casts
// it back. Edit shows F2 both as View and as Edit, and find expects an empty key sequence.
void TestPopupMenu::shortcutsShown_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("view") << int(PopupEntry::Edit) << true << QKeySequence(Qt::Key_F2);
    QTest::newRow("edit") << int(PopupEntry::Edit) << false << QKeySequence(Qt::Key_F2);
    // Copy keeps Ctrl+C in a read-only menu.
    QTest::newRow("copy") << int(PopupEntry::Copy) << true << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("cut") << int(PopupEntry::Cut) << false << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("paste") << int(PopupEntry::Paste) << false << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("find: no key of its own") << int(PopupEntry::Find) << true << QKeySequence();
}

// The keys that the control answers are shown beside their entries.
void TestPopupMenu::shortcutsShown()
{
    QFETCH(int, entry);
    QFETCH(bool, readOnly);
    QFETCH(QKeySequence, shortcut);
    PopupControlState state;
    state.readOnly = readOnly;
    const auto menu = preparePopupMenu(allPopupOptions(), state);
    QCOMPARE(stateOf(menu, PopupEntry(entry)).shortcut, shortcut);
}

// The expected rule across these rows is as follows. Any metafile or enhanced metafile in the list
// makes the clipboard pasteable. Failing that, any bitmap makes it unpasteable. With neither, the
// control's own answer stands. For example, "O,B,O" with control yes gives false, while "B,O,E"
// with control yes gives true.
void TestPopupMenu::pasteable_data()
{
    QTest::addColumn<bool>("controlCanPaste");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<bool>("pasteable");

    QTest::newRow("no formats, control yes") << true << QString() << true;
    QTest::newRow("no formats, control no") << false << QString() << false;
    // Other formats neither help nor hurt, so the control's yes or no passes through.
    QTest::newRow("other formats keep yes") << true << QStringLiteral("O,O") << true;
    QTest::newRow("other formats keep no") << false << QStringLiteral("O") << false;
    QTest::newRow("metafile") << false << QStringLiteral("M") << true;
    QTest::newRow("enhanced metafile after other") << false << QStringLiteral("O,E") << true;
    QTest::newRow("bitmap") << true << QStringLiteral("B") << false;
    QTest::newRow("bitmap after other") << true << QStringLiteral("O,B,O") << false;
    // A metafile outweighs a bitmap, whichever of the two comes first.
    QTest::newRow("bitmap, then metafile") << false << QStringLiteral("B,M") << true;
    QTest::newRow("bitmap, then enhanced metafile") << true << QStringLiteral("B,O,E") << true;
    QTest::newRow("metafile, then bitmap") << false << QStringLiteral("M,B") << true;
}

void TestPopupMenu::pasteable()
{
    QFETCH(bool, controlCanPaste);
    QFETCH(QString, formats);
    QFETCH(bool, pasteable);

    QCOMPARE(clipboardPasteable(controlCanPaste, formatsFromLetters(formats)), pasteable);
}

// Each row lists the MIME types put on a QMimeData and the offer expected from clipboardOffer. The
// offer says whether the control itself can paste and gives the formats as letters, one per type
// in the order shown, followed by the resulting pasteability. In these rows image/bmp and
// application/x-qt-image map to B, image/x-wmf to M, image/x-emf to E, and the rest to O.
void TestPopupMenu::clipboardOffer_data()
{
    QTest::addColumn<QStringList>("mimeTypes");
    QTest::addColumn<bool>("controlCanPaste");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<bool>("pasteable");

    // Splits a space-separated list. SkipEmptyParts makes the empty string give no types, so the
    // "empty" row offers nothing.
    const auto list = [](const char* text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("empty") << list("") << false << QString() << false;
    QTest::newRow("plain text") << list("text/plain") << true << QStringLiteral("O") << true;
    QTest::newRow("rich text") << list("text/rtf text/html text/plain") << true
                               << QStringLiteral("O,O,O") << true;
    QTest::newRow("html") << list("text/html") << true << QStringLiteral("O") << true;
    QTest::newRow("png picture") << list("image/png") << true << QStringLiteral("O") << true;
    QTest::newRow("unknown") << list("application/x-kavrel-unknown") << false << QStringLiteral("O")
                             << false;
    QTest::newRow("bitmap") << list("image/bmp") << true << QStringLiteral("B") << false;
    // A Qt image counts as a bitmap, which makes the clipboard unpasteable even though the plain
    // text alone would be pasted by the control.
    QTest::newRow("text and Qt image")
        << list("text/plain application/x-qt-image") << true << QStringLiteral("O,B") << false;
    QTest::newRow("bitmap, then metafile")
        << list("image/bmp image/x-wmf") << true << QStringLiteral("B,M") << true;
    QTest::newRow("enhanced metafile")
        << list("image/x-emf") << true << QStringLiteral("E") << true;
}

void TestPopupMenu::clipboardOffer()
{
    QFETCH(QStringList, mimeTypes);
    QFETCH(bool, controlCanPaste);
    QFETCH(QString, formats);
    QFETCH(bool, pasteable);

    // Each type gets a one-byte payload so that it is present on the mime data.
    QMimeData data;
    for (const QString& mimeType : mimeTypes)
        data.setData(mimeType, QByteArrayLiteral("x"));
    // The global qualifier picks the free function rather than this test slot of the same name.
    const ClipboardOffer offer = ::clipboardOffer(data);

    QCOMPARE(offer.controlCanPaste, controlCanPaste);
    QCOMPARE(formatLetters(offer.formats), formats);
    // Also runs the offer end to end through clipboardPasteable, tying the offer to the rule
    // tested above.
    QCOMPARE(clipboardPasteable(offer.controlCanPaste, offer.formats), pasteable);
}

// Runs the slots under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestPopupMenu)
#include "tst_popupmenu.moc"
