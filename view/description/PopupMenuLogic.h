#pragma once

#include <QFlags>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <array>

class QMimeData;

// The rich text control's right-click menu: which of its twenty entries show, which are enabled
// and ticked, and whether the clipboard can be pasted.
// Widgets build their QMenu from these answers; nothing here needs a display.

// The options that let an entry of the menu show.
enum class PopupOption : unsigned {
    Edit = 1u << 0,
    Cut = 1u << 1,
    Copy = 1u << 2,
    Paste = 1u << 3,
    Bold = 1u << 4,
    Italic = 1u << 5,
    Underline = 1u << 6,
    Font = 1u << 7,
    Bullet = 1u << 8,
    Paragraph = 1u << 9,
    Tabs = 1u << 10,
    Find = 1u << 11,
    Replace = 1u << 12,
    InsertObject = 1u << 13,
    MSWordSpellCheck = 1u << 14,
};
Q_DECLARE_FLAGS(PopupOptions, PopupOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PopupOptions)

PopupOptions allPopupOptions();

// The menu's entries in their order.
enum class PopupEntry {
    Edit,
    SeparatorAfterEdit,
    Cut,
    Copy,
    Paste,
    SeparatorAfterClipboard,
    Bold,
    Italic,
    Underline,
    SeparatorAfterStyle,
    Font,
    Bullet,
    Paragraph,
    Tabs,
    SeparatorAfterFormat,
    Find,
    Replace,
    SeparatorAfterFind,
    InsertObject,
    SpellCheck,
};
inline constexpr int popupEntryCount = 20;

struct PopupEntryInfo {
    PopupEntry entry;
    const char* caption; // "-" for a separator
    PopupOptions option; // empty for a separator, whose showing follows its own rule
};

// The table of entries, in menu order.
const std::array<PopupEntryInfo, popupEntryCount>& popupEntries();
bool isSeparator(PopupEntry entry);

// What the menu needs to know about the control at the moment it opens.
struct PopupControlState {
    bool readOnly = false;
    bool textSelected = false;
    bool clipboardPasteable = false;
    bool spellCheckClass = false; // the control is of the word processor's spell-checking class
    bool objectsDisabled = false; // embedded objects are switched off for the control
    bool paragraphNumbered = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct PopupEntryState {
    PopupEntry entry;
    QString caption;
    bool visible = false;
    bool enabled = true;
    bool checked = false;
    // The key that does the same in the control, shown beside the caption; none for most.
    QKeySequence shortcut;
};

// The options that apply at opening: spell check only for its class, and a read-only control
// keeps only the viewing, clipboard and find options.
PopupOptions effectivePopupOptions(PopupOptions options, const PopupControlState& state);

// All twenty entries as the menu shows them when it opens with these options on this control.
std::array<PopupEntryState, popupEntryCount> preparePopupMenu(PopupOptions options,
                                                              const PopupControlState& state);

// Clipboard formats as far as pasting cares.
enum class ClipboardFormat { MetafilePicture, EnhancedMetafile, Bitmap, Other };

// Whether the clipboard can be pasted: a metafile format says yes at once, a bitmap says no
// unless a metafile format follows, otherwise the control's own answer stands.
bool clipboardPasteable(bool controlCanPaste, const QList<ClipboardFormat>& formats);

struct ClipboardOffer {
    bool controlCanPaste = false;
    QList<ClipboardFormat> formats;
};

// What the control would make of this clipboard content: it pastes text, RTF, HTML and images;
// the formats keep the content's order.
ClipboardOffer clipboardOffer(const QMimeData& data);
