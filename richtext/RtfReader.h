#pragma once

#include "richtext/RtfCodePages.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfState.h"
#include "richtext/RtfTokenizer.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RichText {

// Receives what a document shows, in reading order. Text arrives sanitised: no control
// characters but the tab, no object replacement or frame marks; line and paragraph
// separators arrive as breaks. paragraphEnd ends the current paragraph (its format is the
// reader's paragraph state); newParagraph opens the next one, and comes only when something
// follows. Tables: tableBegin comes at the start of a paragraph; cellEnd closes a cell, rowEnd
// a row, tableEnd the table.
class RtfHandler {
public:
    virtual ~RtfHandler() = default;
    virtual void text(QStringView text) = 0;
    virtual void paragraphEnd() = 0;
    virtual void newParagraph() = 0;
    virtual void lineBreak() = 0;
    virtual void tableBegin() = 0;
    virtual void cellEnd() = 0;
    virtual void rowEnd() = 0;
    virtual void tableEnd() = 0;
    // Pictures are skipped unread unless the handler wants them.
    virtual bool wantsPictures() const { return false; }
    virtual void picture(const RtfPicture&) {}
    // The instruction of the field whose result begins; empty when it was too long to keep whole.
    virtual void fieldResultBegin(QStringView /*instruction*/) {}
    virtual void fieldResultEnd() {}
    virtual void documentEnd() {}
    // True when the handler takes nothing more: the reader ends the document there.
    virtual bool full() const { return false; }
};

// What the reader has learnt from a document's bytes so far: the open groups, the tables, the
// formats and the text not yet handed on. Kept apart from the reader so that it can be saved and
// restored whole.
struct RtfReadState {
    enum class Destination : std::uint8_t {
        Text,
        FontTable,
        ColorTable,
        Picture,
        FieldInstruction,
    };

    struct Group {
        Destination destination = Destination::Text;
        bool fieldResult = false; // closing this group ends a field result
        bool pictureGroup = false;
        bool unicodeAlternative = false; // an \upr group: only its \ud group is read
        int ucSkip = 1;
        CharacterState character;
        ParagraphState paragraph;
    };

    struct Field {
        std::size_t depth = 0; // depth of the group that holds \field
        QString instruction;
        // The instruction was longer than MaxFieldInstruction: what was kept is not the field's,
        // and a link read from it would lead somewhere else.
        bool cut = false;
    };

    std::vector<Group> m_groups = std::vector<Group>(1); // the document's outside
    std::vector<Field> m_fields;
    std::map<int, RtfFont> m_fonts;
    std::vector<RtfColor> m_colors;

    int m_documentCodePage = TurkishAnsiCodePage;
    bool m_codePageNamed = false; // \ansicpg has named the document's code page
    int m_defaultFont = -1;
    int m_defaultTab = 720;
    int m_tablesVersion = 0;
    int m_skip = 0; // characters of a \u fallback still to skip
    char16_t m_highSurrogate = 0;
    bool m_ignorableNext = false;
    bool m_done = false;
    // The handler has been told of content or of a field result.
    bool m_handlerTold = false;

    std::u16string m_text; // text not yet given to the handler

    int m_fontEntry = -1; // the font table entry being read, and the depth of its group
    std::size_t m_fontEntryDepth = 0;
    RtfFont m_fontPending;
    QString m_fontName;

    RtfColor m_colorPending;

    RtfPicture m_picture;
    int m_pictureNibble = -1;

    RowDefinition m_row;
    TabKind m_nextTabKind = TabKind::Left;

    bool m_paragraphStarted = false;
    bool m_paragraphPending = false;
    bool m_paragraphInTable = false;
    bool m_tableOpen = false;
    bool m_cellHasContent = false;
};

// Reads RTF and tells a handler what it shows. Decides everything about which text is shown,
// so that every handler (the document builder, the plain-text extraction) sees the same.
class RtfReader : private RtfReadState {
public:
    // How bytes above 127 outside \'hh escapes are read: in the font's code page, or as
    // UTF-8 (for RTF that was stored as Unicode text).
    enum class RawBytes { CodePage, Utf8 };

    // Nesting deeper than this refuses the document.
    static constexpr int MaxGroupDepth = 256;
    static constexpr int MaxFonts = 1024;
    static constexpr int MaxColors = 1024;
    static constexpr qsizetype MaxPictureBytes = 16 * 1024 * 1024;
    static constexpr qsizetype MaxFieldInstruction = 4096;
    static constexpr qsizetype MaxFontName = 128;
    static constexpr int MaxLength = 31680 * 2; // twips (44 inches): lengths are clamped to it
    // Shown text held back from the handler: past this it is handed on.
    static constexpr std::size_t PendingTextLimit = 64 * 1024;
    // The most times a document's header is kept as it is read, and its longest.
    static constexpr int MaxHeaderKeeps = 8;
    static constexpr std::size_t MaxHeaderBytes = 64 * 1024;

    explicit RtfReader(RtfHandler& handler, RawBytes rawBytes = RawBytes::CodePage);
    ~RtfReader();
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;

    // True for data that begins as an RTF document does.
    static bool looksLikeRtf(std::string_view data);

    // Reads the whole document. False when the data is refused as RTF: it does not begin with
    // "{\rtf" or its groups nest too deeply. Groups left open at the end are closed.
    bool read(std::string_view data);

    // The same, for a reader that reads many documents in turn with one handler: the state after
    // the groups that open a document before anything is shown (its font and colour tables) is
    // kept, and a later document that begins with the same bytes goes on from there. The handler
    // hears exactly what read would tell it.
    bool readAnother(std::string_view data);
    // The bytes that a document must begin with for readAnother to go on after them; empty when
    // none are kept.
    std::string_view keptHeader() const { return m_header.bytes; }

    // State for the handler, valid during its calls.
    const CharacterState& character() const { return m_groups.back().character; }
    const ParagraphState& paragraph() const { return m_groups.back().paragraph; }
    const RtfFont* font(int index) const;
    const RtfColor* color(int index) const;
    const RowDefinition& rowDefinition() const { return m_row; }
    // Changes whenever the font or the colour table changes.
    int tablesVersion() const { return m_tablesVersion; }
    int defaultTabWidth() const { return m_defaultTab; }

private:
    // The state after the opening groups of the last document read in full, and those groups'
    // bytes.
    struct Header {
        std::string bytes;
        RtfReadState state;
    };

    RtfHandler& m_handler;
    RawBytes m_rawBytes;
    RtfTokenizer m_tokenizer{{}};
    std::map<int, std::unique_ptr<ByteDecoder>> m_decoders;
    ByteDecoder* m_decoder = nullptr;
    int m_decoderCodePage = -1;
    bool m_decoderForFont = false; // m_decoder is the decoder of m_decoderFont
    int m_decoderFont = 0;
    int m_decoderTables = 0;
    int m_decoderDocumentCodePage = 0;

    // How many more times the document being read may keep its header: a few, as each keeps a
    // copy of the state, and a document may open with any number of groups.
    int m_headerKeeps = 0;
    Header m_header;

    void begin(std::string_view data, const RtfReadState& state, std::size_t position);
    void keepHeader();
    bool run();
    bool skipsToken(const RtfToken& token);
    bool openGroup();
    bool opensUnicodeDestination() const;
    void closeGroup();
    void skipCurrentGroup();
    void finish();

    void controlWord(const RtfToken& token);
    bool anyDestinationWord(const KeywordInfo& info, const RtfToken& token);
    void fontTableWord(Keyword keyword, int value);
    void colorTableWord(Keyword keyword, int value);
    void textWord(Keyword keyword, const RtfToken& token);
    // Each acts on the control words of one kind in text and returns whether the word was one.
    bool destinationWord(Keyword keyword);
    bool documentWord(Keyword keyword, int value);
    bool characterWord(Keyword keyword, const RtfToken& token);
    bool paragraphWord(Keyword keyword, const RtfToken& token);
    bool breakWord(Keyword keyword);
    bool rowDefinitionWord(Keyword keyword, int value);
    void controlSymbol(char symbol);

    int codePageOf(const RtfFont* font) const;
    int fontEntryCodePage() const;
    ByteDecoder& decoderFor(int codePage);
    ByteDecoder& decoder();
    void flushDecoder();

    void textBytes(std::string_view bytes);
    void decodeBytes(std::string_view bytes);
    void hexByte(unsigned char byte);
    void unicodeCharacter(int value);
    void settleSurrogate();
    void appendCharacter(char16_t c);
    void appendDecoded(QStringView text);
    void appendText(QStringView text);
    void flush();

    void beginContent(bool forceTable = false);
    void contentDone();
    void paragraphBreak();
    void openPendingParagraph();
    void lineBreak();
    void cellEnd();
    void rowEnd();
    void closeTable();

    void pictureBegin();
    void pictureWord(Keyword keyword, int value);
    void pictureHex(std::string_view bytes);
    void pictureBytes(std::string_view bytes);
    void fontTableText(std::string_view bytes);
    void finishFontEntry();
    void colorTableText(std::string_view bytes);
};

} // namespace RichText
