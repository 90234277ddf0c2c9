#include "richtext/RtfEscape.h"

#include "richtext/RtfCodePages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string_view>

namespace RichText {
namespace {

// The byte of each character that code page 1254 holds above ASCII, by its code, 0 for the
// characters it does not hold: one look-up for each letter of a text.
using ByteTable = std::array<unsigned char, 0x10000>;

const ByteTable& turkishBytes()
{
    static const ByteTable bytes = [] {
        ByteTable table{};
        const ByteDecoder decoder(1254);
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char16_t c = decoder.character(static_cast<unsigned char>(byte));
            if (c != 0xFFFD && c >= 0xA0)
                table[c] = static_cast<unsigned char>(byte);
        }
        return table;
    }();
    return bytes;
}

} // namespace

void appendRtfEscaped(QStringView text, QByteArray& out)
{
    static const char hex[] = "0123456789abcdef";
    const ByteTable& bytes = turkishBytes();
    // The words go through a small buffer: appending each to the array costs more than writing it.
    char buffer[512];
    constexpr std::size_t longestWord = 9; // "\u-32768?"
    char* at = buffer;
    for (const QChar qc : text) {
        if (at + longestWord > std::end(buffer)) {
            out.append(buffer, at - buffer);
            at = buffer;
        }
        const char16_t c = qc.unicode();
        const auto put = [&at](std::string_view word) {
            at = std::copy(word.begin(), word.end(), at);
        };
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}') { // most characters
            *at++ = static_cast<char>(c);
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            *at++ = '\\';
            *at++ = static_cast<char>(c);
        } else if (c == u'\t') {
            put("\\tab ");
        } else if (c == QChar::LineSeparator) {
            put("\\line ");
        } else if (c == QChar::Nbsp) {
            put("\\~");
        } else if (c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (const unsigned char byte = bytes[c]; byte != 0) {
            put("\\'");
            *at++ = hex[byte >> 4];
            *at++ = hex[byte & 0xF];
        } else {
            put("\\u");
            at = std::to_chars(at, std::end(buffer), static_cast<qint16>(c)).ptr;
            *at++ = '?';
        }
    }
    out.append(buffer, at - buffer);
}

} // namespace RichText
