#include "richtext/RtfReader.h"

#include <cstdint>
#include <cstring>
#include <iterator>

// Bytes, escapes and \u characters decoded into the current destination.

namespace RichText {

namespace {

// The length of the run of ASCII bytes that bytes begins with, eight bytes at a time.
std::size_t asciiLength(std::string_view bytes)
{
    std::size_t length = 0;
    for (; length + 8 <= bytes.size(); length += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + length, 8);
        if ((word & 0x8080808080808080ull) != 0)
            break;
    }
    while (length < bytes.size() && static_cast<unsigned char>(bytes[length]) < 0x80)
        ++length;
    return length;
}

// Whether a character of single-byte text is shown: the control characters but the tab are not.
bool isShownCharacter(char16_t c)
{
    return (c >= 0x20 && c != 0x7F) || c == u'\t';
}

bool isPrintableAscii(std::string_view bytes)
{
    bool printable = true;
    for (const char byte : bytes)
        printable &= static_cast<unsigned char>(byte - 0x20) < 0x5F;
    return printable;
}

} // namespace

// The code page of a font entry, or of the document when the font names none.
int RtfReader::codePageOf(const RtfFont* font) const
{
    return font != nullptr && font->codePage != 0 ? font->codePage : m_documentCodePage;
}

// The code page of the font table entry being read, for the bytes of its name. A symbol font's
// name is ordinary text.
int RtfReader::fontEntryCodePage() const
{
    if (m_fontPending.codePage != 0)
        return m_fontPending.codePage;
    const int codePage = m_fontPending.charset >= 0 ? codePageForCharset(m_fontPending.charset) : 0;
    return codePage != 0 && codePage != SymbolCodePage ? codePage : m_documentCodePage;
}

ByteDecoder& RtfReader::decoderFor(int codePage)
{
    m_decoderForFont = false;
    if (codePage != m_decoderCodePage) {
        auto& slot = m_decoders[codePage];
        if (!slot)
            slot = std::make_unique<ByteDecoder>(codePage);
        m_decoder = slot.get();
        m_decoderCodePage = codePage;
    }
    return *m_decoder;
}

// The decoder of the current font; kept while the font, the font table and the document's code
// page stay, as text runs ask for it one after another.
ByteDecoder& RtfReader::decoder()
{
    const int current = character().font;
    if (m_decoderForFont && current == m_decoderFont && m_tablesVersion == m_decoderTables &&
        m_documentCodePage == m_decoderDocumentCodePage)
        return *m_decoder;
    ByteDecoder& found = decoderFor(codePageOf(font(current)));
    m_decoderForFont = true;
    m_decoderFont = current;
    m_decoderTables = m_tablesVersion;
    m_decoderDocumentCodePage = m_documentCodePage;
    return found;
}

// Ends a double-byte character left open by the bytes so far.
void RtfReader::flushDecoder()
{
    if (m_decoder == nullptr || !m_decoder->isMultiByte())
        return;
    QString rest;
    m_decoder->flush(rest);
    if (!rest.isEmpty())
        appendDecoded(rest);
}

// Decoded text into the current destination.
void RtfReader::appendDecoded(QStringView text)
{
    switch (m_groups.back().destination) {
    case Destination::Text:
        if (!character().hidden)
            appendText(text);
        return;
    case Destination::FontTable:
        if (m_fontEntry >= 0)
            m_fontName.append(text.left(MaxFontName - m_fontName.size()));
        return;
    case Destination::FieldInstruction:
        if (!m_fields.empty()) {
            Field& field = m_fields.back();
            const qsizetype room = MaxFieldInstruction - field.instruction.size();
            field.cut = field.cut || text.size() > room;
            field.instruction.append(text.left(room));
        }
        return;
    case Destination::ColorTable:
    case Destination::Picture:
        return;
    }
}

void RtfReader::appendCharacter(char16_t c)
{
    appendDecoded(QStringView(&c, 1));
}

void RtfReader::unicodeCharacter(int value)
{
    // \uN is a signed 16-bit number; anything else names no character.
    const bool valid = value >= -32768 && value <= 65535;
    const char16_t c = valid ? static_cast<char16_t>(value < 0 ? value + 65536 : value) : 0xFFFD;
    if (m_groups.back().destination != Destination::Text || character().hidden) {
        if (!QChar::isHighSurrogate(c) && !QChar::isLowSurrogate(c))
            appendCharacter(c);
        return;
    }
    if (QChar::isHighSurrogate(c)) {
        settleSurrogate();
        m_highSurrogate = c;
        return;
    }
    if (QChar::isLowSurrogate(c) && m_highSurrogate != 0) {
        const char16_t pair[2] = {m_highSurrogate, c};
        m_highSurrogate = 0;
        appendText(QStringView(pair, 2));
        return;
    }
    settleSurrogate();
    appendCharacter(c);
}

// A high surrogate that no low surrogate followed stands for a character that is lost.
void RtfReader::settleSurrogate()
{
    if (m_highSurrogate == 0)
        return;
    m_highSurrogate = 0;
    const char16_t replacement = 0xFFFD;
    appendText(QStringView(&replacement, 1));
}

// Appends shown text, keeping only what a text document can hold as characters.
void RtfReader::appendText(QStringView text)
{
    if (m_highSurrogate != 0)
        settleSurrogate();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t') || c == 0x7F)
            continue;
        if (c == 0xFFFC)
            continue;
        if (c == 0x2028) {
            lineBreak();
            continue;
        }
        if (c == 0x2029) {
            paragraphBreak();
            continue;
        }
        if (c == 0xFDD0 || c == 0xFDD1)
            c = 0xFFFD;
        if (!m_paragraphStarted)
            beginContent();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            m_text.push_back(c);
            m_text.push_back(text[++i].unicode());
        } else {
            m_text.push_back(
                QChar::isHighSurrogate(c) || QChar::isLowSurrogate(c) ? char16_t(0xFFFD) : c);
        }
        contentDone();
    }
}

void RtfReader::textBytes(std::string_view bytes)
{
    const Destination destination = m_groups.back().destination;
    if (destination == Destination::Picture) {
        pictureHex(bytes);
        return;
    }
    if (destination == Destination::ColorTable) {
        colorTableText(bytes);
        return;
    }
    if (destination == Destination::FontTable) {
        fontTableText(bytes);
        return;
    }
    if (destination == Destination::Text && character().hidden)
        return;

    if (m_rawBytes == RawBytes::Utf8) {
        // ASCII goes through the font's code page (a symbol font maps it); the rest is UTF-8.
        while (!bytes.empty()) {
            std::size_t length = asciiLength(bytes);
            if (length > 0) {
                decodeBytes(bytes.substr(0, length));
            } else {
                while (length < bytes.size() && static_cast<unsigned char>(bytes[length]) >= 0x80)
                    ++length;
                appendDecoded(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length)));
            }
            bytes.remove_prefix(length);
        }
        return;
    }
    decodeBytes(bytes);
}

void RtfReader::decodeBytes(std::string_view bytes)
{
    ByteDecoder& byteDecoder = decoder();
    if (byteDecoder.isMultiByte() || m_groups.back().destination != Destination::Text) {
        QString decoded;
        byteDecoder.decode(bytes, decoded);
        appendDecoded(decoded);
        return;
    }
    // Single-byte text: the table's characters need no sanitising but the controls. In parts
    // through a buffer on the stack, so that the text grows without being cleared first; printable
    // ASCII that the code page keeps is only widened.
    if (m_highSurrogate != 0)
        settleSurrogate();
    if (!m_paragraphStarted)
        beginContent();
    char16_t part[256];
    while (!bytes.empty()) {
        const std::string_view chunk = bytes.substr(0, std::size(part));
        std::size_t kept = 0;
        if (byteDecoder.keepsAscii() && isPrintableAscii(chunk)) {
            for (const char byte : chunk)
                part[kept++] = static_cast<unsigned char>(byte);
        } else {
            for (const char byte : chunk) {
                const char16_t c = byteDecoder.character(static_cast<unsigned char>(byte));
                part[kept] = c;
                kept += isShownCharacter(c) ? 1 : 0;
            }
        }
        m_text.append(part, kept);
        bytes.remove_prefix(chunk.size());
    }
    contentDone();
}

void RtfReader::hexByte(unsigned char byte)
{
    const char c = static_cast<char>(byte);
    const Destination destination = m_groups.back().destination;
    if (destination == Destination::Picture || destination == Destination::ColorTable)
        return;
    if (destination == Destination::FontTable) {
        if (m_fontEntry >= 0) {
            QString decoded;
            decoderFor(fontEntryCodePage()).decode({&c, 1}, decoded);
            appendDecoded(decoded);
        }
        return;
    }
    if (destination == Destination::Text && character().hidden)
        return;
    const ByteDecoder& byteDecoder = decoder();
    if (byte < 0x20 && !byteDecoder.isMultiByte()) {
        if (byte == '\t')
            appendCharacter(u'\t');
        return; // a control character, nothing to show
    }
    if (destination != Destination::Text || byteDecoder.isMultiByte()) {
        decodeBytes({&c, 1});
        return;
    }
    // One byte of single-byte text, as decodeBytes reads it, without its loops.
    if (m_highSurrogate != 0)
        settleSurrogate();
    if (!m_paragraphStarted)
        beginContent();
    const char16_t shown = byteDecoder.character(byte);
    if (isShownCharacter(shown))
        m_text.push_back(shown);
    contentDone();
}

void RtfReader::flush()
{
    settleSurrogate();
    if (m_text.empty())
        return;
    m_handler.text(QStringView(m_text.data(), static_cast<qsizetype>(m_text.size())));
    m_text.clear();
}

} // namespace RichText
