#include "richtext/RtfReader.h"

#include <algorithm>

namespace RichText {

RtfReader::RtfReader(RtfHandler& handler, RawBytes rawBytes)
    : m_handler(handler)
    , m_rawBytes(rawBytes)
{
}

RtfReader::~RtfReader() = default;

bool RtfReader::looksLikeRtf(std::string_view data)
{
    return data.substr(0, 5) == "{\\rtf";
}

const RtfFont* RtfReader::font(int index) const
{
    const auto found = m_fonts.find(index);
    return found == m_fonts.end() ? nullptr : &found->second;
}

const RtfColor* RtfReader::color(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_colors.size()))
        return nullptr;
    return &m_colors[index];
}

bool RtfReader::read(std::string_view data)
{
    if (!looksLikeRtf(data))
        return false;
    begin(data, RtfReadState{}, 0);
    return run();
}

bool RtfReader::readAnother(std::string_view data)
{
    if (!looksLikeRtf(data))
        return false;
    const std::string_view header = m_header.bytes;
    if (!header.empty() && data.starts_with(header)) {
        begin(data, m_header.state, header.size());
    } else {
        begin(data, RtfReadState{}, 0);
        m_header.bytes.clear();
        m_headerKeeps = MaxHeaderKeeps;
    }
    return run();
}

// Sets the state for a document, read from the position on. Decoders are kept for the next
// document, which often has the same code pages: the last one flushed them as it ended.
void RtfReader::begin(std::string_view data, const RtfReadState& state, std::size_t position)
{
    static_cast<RtfReadState&>(*this) = state;
    m_groups.reserve(16);
    m_tokenizer = RtfTokenizer(data);
    m_tokenizer.moveTo(position);
    m_decoder = nullptr;
    m_decoderCodePage = -1;
    m_decoderForFont = false;
    m_headerKeeps = 0;
}

// Keeps the state for a later document that begins with the bytes read so far. The state is a
// function of these bytes alone when the last one closed a group: no token runs on past it, and
// the group's end flushed the one decoder that may hold a byte.
void RtfReader::keepHeader()
{
    const std::string_view consumed = m_tokenizer.consumed();
    if (consumed.empty() || consumed.back() != '}')
        return;
    if (consumed.size() > MaxHeaderBytes) {
        m_headerKeeps = 0;
        return;
    }
    m_header.bytes.assign(consumed);
    m_header.state = *this;
    --m_headerKeeps;
}

bool RtfReader::run()
{
    for (;;) {
        const RtfToken token = m_tokenizer.next();
        if (token.kind != RtfToken::Kind::Word)
            m_ignorableNext = false;
        if (token.kind != RtfToken::Kind::Text && token.kind != RtfToken::Kind::Hex)
            flushDecoder();
        if (m_skip > 0 && skipsToken(token))
            continue;
        switch (token.kind) {
        case RtfToken::Kind::End:
            finish();
            return true;
        case RtfToken::Kind::GroupOpen:
            if (!openGroup())
                return false;
            break;
        case RtfToken::Kind::GroupClose:
            closeGroup();
            break;
        case RtfToken::Kind::Word:
            controlWord(token);
            break;
        case RtfToken::Kind::Symbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::Kind::Hex:
            hexByte(token.byte);
            break;
        case RtfToken::Kind::Text:
            textBytes(token.text);
            break;
        case RtfToken::Kind::Tab:
            appendCharacter(u'\t');
            break;
        }
        // Long text goes to the handler in parts, so that one that is full stops the reading.
        if (m_text.size() >= PendingTextLimit && m_highSurrogate == 0)
            flush();
        if (m_handler.full())
            finish();
        if (m_done)
            return true;
        // The groups that open a document, before anything is shown, may be kept.
        if (m_headerKeeps > 0 && m_groups.size() == 2 && !m_handlerTold)
            keepHeader();
    }
}

// Skips one character of a \u fallback; true when the token is used up by it.
bool RtfReader::skipsToken(const RtfToken& token)
{
    switch (token.kind) {
    case RtfToken::Kind::End:
    case RtfToken::Kind::GroupOpen:
    case RtfToken::Kind::GroupClose:
        m_skip = 0;
        return false;
    case RtfToken::Kind::Text: {
        std::size_t skipped = 0;
        while (m_skip > 0 && skipped < token.text.size()) {
            ++skipped;
            if (m_rawBytes == RawBytes::Utf8) {
                while (skipped < token.text.size() &&
                       (static_cast<unsigned char>(token.text[skipped]) & 0xC0) == 0x80)
                    ++skipped;
            }
            --m_skip;
        }
        if (skipped < token.text.size())
            textBytes(token.text.substr(skipped));
        return true;
    }
    case RtfToken::Kind::Word:
        if (token.text == "bin" && token.hasParameter)
            m_tokenizer.takeBinary(token.parameter);
        --m_skip;
        return true;
    default:
        --m_skip;
        return true;
    }
}

bool RtfReader::openGroup()
{
    if (static_cast<int>(m_groups.size()) > MaxGroupDepth)
        return false;
    if (m_groups.back().destination == Destination::Picture) {
        // Groups inside a picture (ids, properties) hold no picture data.
        m_tokenizer.skipGroup();
        return true;
    }
    if (m_groups.back().unicodeAlternative && !opensUnicodeDestination()) {
        m_tokenizer.skipGroup(); // the ANSI text, which the \ud group gives in Unicode
        return true;
    }
    m_groups.push_back(m_groups.back());
    Group& group = m_groups.back();
    group.fieldResult = false;
    group.pictureGroup = false;
    group.unicodeAlternative = false;
    return true;
}

// True when the group just opened begins with \*\ud.
bool RtfReader::opensUnicodeDestination() const
{
    RtfTokenizer ahead = m_tokenizer;
    const RtfToken star = ahead.next();
    const RtfToken word = ahead.next();
    return star.kind == RtfToken::Kind::Symbol && star.symbol == '*' &&
           word.kind == RtfToken::Kind::Word && word.text == "ud";
}

void RtfReader::closeGroup()
{
    flush();
    if (m_groups.size() <= 2) {
        finish();
        return;
    }
    const Group& group = m_groups.back();
    const std::size_t depth = m_groups.size() - 1;
    if (group.fieldResult)
        m_handler.fieldResultEnd();
    if (group.pictureGroup) {
        m_handler.picture(m_picture);
        m_picture = RtfPicture{};
    }
    if (!m_fields.empty() && m_fields.back().depth == depth)
        m_fields.pop_back();
    if (m_fontEntry >= 0 && depth <= m_fontEntryDepth)
        finishFontEntry();
    m_groups.pop_back();
}

void RtfReader::skipCurrentGroup()
{
    flush();
    if (m_tokenizer.skipGroup())
        closeGroup();
}

void RtfReader::finish()
{
    if (m_done)
        return;
    flushDecoder();
    flush();
    if (m_tableOpen)
        closeTable();
    m_paragraphPending = false;
    m_handler.documentEnd();
    m_done = true;
}

void RtfReader::controlWord(const RtfToken& token)
{
    const KeywordInfo info = lookUpKeyword(token.text);
    if (m_ignorableNext) {
        m_ignorableNext = false;
        if (info.keyword != Keyword::FieldInstruction && info.keyword != Keyword::ShapePicture &&
            info.keyword != Keyword::UnicodeDestination) {
            skipCurrentGroup();
            return;
        }
    }
    if (anyDestinationWord(info, token))
        return;

    Group& group = m_groups.back();
    switch (group.destination) {
    case Destination::Text:
        break;
    case Destination::FontTable:
        fontTableWord(info.keyword, token.parameter);
        return;
    case Destination::ColorTable:
        colorTableWord(info.keyword, token.parameter);
        return;
    case Destination::Picture:
        pictureWord(info.keyword, token.parameter);
        return;
    case Destination::FieldInstruction:
        if (info.keyword == Keyword::Font)
            group.character.font = token.parameter;
        return;
    }

    textWord(info.keyword, token);
}

// The control words that mean the same in every destination: characters, skipped destinations
// and binary data. Returns whether the word was one.
bool RtfReader::anyDestinationWord(const KeywordInfo& info, const RtfToken& token)
{
    Group& group = m_groups.back();
    switch (info.keyword) {
    case Keyword::Unknown:
        return true;
    case Keyword::SkippedDestination:
        skipCurrentGroup();
        return true;
    case Keyword::Unicode:
        unicodeCharacter(token.parameter);
        m_skip = group.ucSkip;
        return true;
    case Keyword::UnicodeSkip:
        group.ucSkip = std::max(0, token.parameter);
        return true;
    case Keyword::Character:
        appendCharacter(info.character);
        return true;
    case Keyword::Tab:
        appendCharacter(u'\t');
        return true;
    case Keyword::Binary: {
        const std::string_view bytes = m_tokenizer.takeBinary(token.parameter);
        if (group.destination == Destination::Picture)
            pictureBytes(bytes);
        return true;
    }
    default:
        return false;
    }
}

// A control word of the font table: the start of an entry, its character set or code page.
void RtfReader::fontTableWord(Keyword keyword, int value)
{
    if (keyword == Keyword::Font) {
        if (m_fontEntry >= 0)
            finishFontEntry();
        m_fontEntry = value;
        m_fontEntryDepth = m_groups.size() - 1;
        m_fontPending = RtfFont{};
        m_fontName.clear();
    } else if (keyword == Keyword::FontCharset) {
        m_fontPending.charset = value;
    } else if (keyword == Keyword::FontCodePage) {
        m_fontPending.codePage = std::max(0, value);
    }
}

// A control word of the color table: one component of the color being defined.
void RtfReader::colorTableWord(Keyword keyword, int value)
{
    if (keyword == Keyword::Red)
        m_colorPending.red = std::clamp(value, 0, 255);
    else if (keyword == Keyword::Green)
        m_colorPending.green = std::clamp(value, 0, 255);
    else if (keyword == Keyword::Blue)
        m_colorPending.blue = std::clamp(value, 0, 255);
    else
        return;
    m_colorPending.automatic = false;
}

void RtfReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_ignorableNext = true;
        return;
    case '\\':
    case '{':
    case '}':
        appendCharacter(static_cast<char16_t>(symbol));
        return;
    case '~':
        appendCharacter(0x00A0);
        return;
    case '_':
        appendCharacter(0x2011);
        return;
    case '\n':
    case '\r':
        if (m_groups.back().destination == Destination::Text)
            paragraphBreak();
        return;
    default:
        return; // \- optional hyphen, \: index subentry, \| formula: nothing to show
    }
}

// The first content of a paragraph decides whether it lies in a table.
void RtfReader::beginContent(bool forceTable)
{
    if (m_paragraphStarted)
        return;
    m_handlerTold = true;
    openPendingParagraph();
    m_paragraphStarted = true;
    const bool table = forceTable || paragraph().inTable;
    m_paragraphInTable = table;
    if (table && !m_tableOpen) {
        m_handler.tableBegin();
        m_tableOpen = true;
        m_cellHasContent = false;
    } else if (!table && m_tableOpen) {
        closeTable();
    }
}

void RtfReader::contentDone()
{
    if (m_paragraphInTable)
        m_cellHasContent = true;
}

// A paragraph mark ends the paragraph at once; the next paragraph opens only when something
// follows, so that the last \par of a document leaves no empty paragraph behind it: a rich edit
// control's text always ends with a paragraph mark, and the stream's last one is that mark.
void RtfReader::paragraphBreak()
{
    flush();
    beginContent();
    m_handler.paragraphEnd();
    contentDone();
    m_paragraphStarted = false;
    m_paragraphPending = true;
}

void RtfReader::openPendingParagraph()
{
    if (!m_paragraphPending)
        return;
    m_paragraphPending = false;
    m_handler.newParagraph();
}

void RtfReader::lineBreak()
{
    flush();
    beginContent();
    m_handler.lineBreak();
    contentDone();
}

void RtfReader::cellEnd()
{
    flush();
    beginContent(true);
    if (m_paragraphInTable) {
        m_handler.cellEnd();
        m_cellHasContent = false;
    } else {
        m_handler.paragraphEnd();
        m_paragraphPending = true;
    }
    m_paragraphStarted = false;
}

void RtfReader::rowEnd()
{
    flush();
    if (!m_tableOpen || (m_paragraphStarted && !m_paragraphInTable))
        return;
    if (m_cellHasContent) {
        openPendingParagraph();
        m_handler.cellEnd();
    }
    m_handler.rowEnd();
    m_cellHasContent = false;
    m_paragraphStarted = false;
}

// Ends the table; a cell whose \cell never came ends with it.
void RtfReader::closeTable()
{
    if (m_cellHasContent) {
        openPendingParagraph();
        m_handler.cellEnd();
    }
    m_handler.tableEnd();
    m_tableOpen = false;
    m_cellHasContent = false;
}

} // namespace RichText
