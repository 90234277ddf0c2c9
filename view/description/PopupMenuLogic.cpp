/*
 * Decides the rich text right-click menu without any widgets. The option set is first reduced for
 * the control's state. Then each of the twenty table entries gets its visibility, caption, enabled
 * state, tick and shortcut, and separators show only between visible groups. The clipboard helpers
 * turn MIME formats into the pasteable answer that the state carries.
 */
#include "view/description/PopupMenuLogic.h"

#include <QMimeData>

namespace {

using O = PopupOption;

// The empty set, which the table gives to separators.
constexpr PopupOptions none;

const PopupOptions clipboardOptions = O::Cut | O::Copy | O::Paste;
const PopupOptions styleOptions = O::Bold | O::Italic | O::Underline;
const PopupOptions formatOptions = O::Font | O::Bullet | O::Paragraph | O::Tabs;
const PopupOptions findOptions = O::Find | O::Replace;
// Every option after the style group, in menu order; the separators test it to see whether
// anything follows them.
const PopupOptions fromFontOnwards =
    formatOptions | findOptions | O::InsertObject | O::MSWordSpellCheck;
const PopupOptions fromBoldOnwards = styleOptions | fromFontOnwards;
// What a read-only control keeps: viewing, clipboard and Find, but not Replace.
const PopupOptions readOnlyOptions = O::Edit | clipboardOptions | O::Find;

} // namespace

PopupOptions allPopupOptions()
{
    return O::Edit | clipboardOptions | styleOptions | formatOptions | findOptions |
           O::InsertObject | O::MSWordSpellCheck;
}

const std::array<PopupEntryInfo, popupEntryCount>& popupEntries()
{
    using E = PopupEntry;
    // The order must follow PopupEntry, since isSeparator indexes this table by the enum's value
    // and preparePopupMenu pairs it with its result by position.
    static const std::array<PopupEntryInfo, popupEntryCount> entries{{
        {E::Edit, "&Edit", O::Edit},
        {E::SeparatorAfterEdit, "-", none},
        {E::Cut, "Cu&t", O::Cut},
        {E::Copy, "&Copy", O::Copy},
        {E::Paste, "&Paste", O::Paste},
        {E::SeparatorAfterClipboard, "-", none},
        {E::Bold, "B&old", O::Bold},
        {E::Italic, "&Italic", O::Italic},
        {E::Underline, "&Underline", O::Underline},
        {E::SeparatorAfterStyle, "-", none},
        {E::Font, "&Font", O::Font},
        {E::Bullet, "&Bullet Style", O::Bullet},
        {E::Paragraph, "P&aragraph", O::Paragraph},
        {E::Tabs, "&Tabs", O::Tabs},
        {E::SeparatorAfterFormat, "-", none},
        {E::Find, "Fin&d", O::Find},
        {E::Replace, "&Replace", O::Replace},
        {E::SeparatorAfterFind, "-", none},
        {E::InsertObject, "Insert &Object...", O::InsertObject},
        {E::SpellCheck, "Check &Spelling", O::MSWordSpellCheck},
    }};
    return entries;
}

bool isSeparator(PopupEntry entry)
{
    // A separator is any entry whose option set is empty.
    return popupEntries()[static_cast<std::size_t>(entry)].option == none;
}

PopupOptions effectivePopupOptions(PopupOptions options, const PopupControlState& state)
{
    if (!state.spellCheckClass)
        options &= ~PopupOptions(O::MSWordSpellCheck);
    // An intersection: for example, all options on a read-only control leave Edit, Cut, Copy,
    // Paste and Find.
    if (state.readOnly)
        options &= readOnlyOptions;
    return options;
}

namespace {

bool holdsAny(PopupOptions options, PopupOptions wanted)
{
    return (options & wanted) != none;
}

// A separator shows only when something shows on each side of it. With the read-only set above,
// the separators after Edit and after the clipboard show, since Find follows. The other three stay
// hidden, so the menu reads View, -, Cut, Copy, Paste, -, Find.
bool separatorVisible(PopupEntry entry, PopupOptions o, bool insertObjectShows)
{
    switch (entry) {
    case PopupEntry::SeparatorAfterEdit:
        return o.testFlag(O::Edit) && holdsAny(o, ~PopupOptions(O::Edit));
    case PopupEntry::SeparatorAfterClipboard:
        return holdsAny(o, clipboardOptions) && holdsAny(o, fromBoldOnwards);
    case PopupEntry::SeparatorAfterStyle:
        return holdsAny(o, styleOptions) && holdsAny(o, fromFontOnwards);
    case PopupEntry::SeparatorAfterFormat:
        return holdsAny(o, formatOptions) &&
               (holdsAny(o, findOptions) || insertObjectShows || o.testFlag(O::MSWordSpellCheck));
    case PopupEntry::SeparatorAfterFind:
        return insertObjectShows && holdsAny(o, findOptions);
    default:
        return false;
    }
}

} // namespace

std::array<PopupEntryState, popupEntryCount> preparePopupMenu(PopupOptions options,
                                                              const PopupControlState& state)
{
    const PopupOptions o = effectivePopupOptions(options, state);
    // Insert Object needs its option and embedded objects switched on; the separators use the same
    // answer.
    const bool insertObjectShows = o.testFlag(O::InsertObject) && !state.objectsDisabled;

    std::array<PopupEntryState, popupEntryCount> result;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const PopupEntryInfo& info = popupEntries()[i];
        PopupEntryState& s = result[i];
        s.entry = info.entry;
        s.caption = QString::fromLatin1(info.caption);
        if (isSeparator(info.entry))
            s.visible = separatorVisible(info.entry, o, insertObjectShows);
        else if (info.entry == PopupEntry::InsertObject)
            s.visible = insertObjectShows;
        else
            s.visible = holdsAny(o, info.option);

        switch (info.entry) {
        case PopupEntry::Edit:
            // A read-only control shows the same entry under the caption View.
            if (state.readOnly)
                s.caption = QStringLiteral("&View");
            s.shortcut = QKeySequence(Qt::Key_F2);
            break;
        case PopupEntry::Cut:
            // Entries not set here keep enabled true. Cut and Paste also need an editable control,
            // while Copy needs only a selection.
            s.enabled = state.textSelected && !state.readOnly;
            s.shortcut = QKeySequence(Qt::CTRL | Qt::Key_X);
            break;
        case PopupEntry::Copy:
            s.enabled = state.textSelected;
            s.shortcut = QKeySequence(Qt::CTRL | Qt::Key_C);
            break;
        case PopupEntry::Paste:
            s.enabled = state.clipboardPasteable && !state.readOnly;
            s.shortcut = QKeySequence(Qt::CTRL | Qt::Key_V);
            break;
        case PopupEntry::Bullet:
            s.checked = state.paragraphNumbered;
            break;
        case PopupEntry::Bold:
            s.checked = state.bold;
            break;
        case PopupEntry::Italic:
            s.checked = state.italic;
            break;
        case PopupEntry::Underline:
            s.checked = state.underline;
            break;
        default:
            break;
        }
    }
    return result;
}

bool clipboardPasteable(bool controlCanPaste, const QList<ClipboardFormat>& formats)
{
    // Formats are read in clipboard order. For example, [Bitmap, EnhancedMetafile] gives true at
    // the metafile, and [Bitmap, Other] gives false even when the control can paste. An empty list
    // leaves the control's own answer.
    bool answer = controlCanPaste;
    for (ClipboardFormat format : formats) {
        switch (format) {
        case ClipboardFormat::MetafilePicture:
        case ClipboardFormat::EnhancedMetafile:
            return true;
        case ClipboardFormat::Bitmap:
            answer = false;
            break;
        case ClipboardFormat::Other:
            break;
        }
    }
    return answer;
}

namespace {

ClipboardFormat formatOf(const QString& mimeType)
{
    if (mimeType == QLatin1String("image/x-wmf"))
        return ClipboardFormat::MetafilePicture;
    if (mimeType == QLatin1String("image/x-emf"))
        return ClipboardFormat::EnhancedMetafile;
    if (mimeType == QLatin1String("image/bmp") ||
        mimeType == QLatin1String("application/x-qt-image"))
        return ClipboardFormat::Bitmap;
    return ClipboardFormat::Other;
}

// Any image MIME type counts, so image/bmp makes controlCanPaste true. formatOf still marks it as
// a Bitmap, which clipboardPasteable then refuses.
bool controlPastes(const QString& mimeType)
{
    return mimeType == QLatin1String("text/plain") || mimeType == QLatin1String("text/rtf") ||
           mimeType == QLatin1String("text/html") || mimeType.startsWith(QLatin1String("image/"));
}

} // namespace

ClipboardOffer clipboardOffer(const QMimeData& data)
{
    ClipboardOffer offer;
    for (const QString& mimeType : data.formats()) {
        // One pasteable format is enough for the whole offer.
        offer.controlCanPaste = offer.controlCanPaste || controlPastes(mimeType);
        offer.formats.append(formatOf(mimeType));
    }
    return offer;
}
