#include "richtext/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <optional>

namespace RichText {

namespace {

// Bytes that end a text run: markup characters and control bytes.
constexpr std::array<bool, 256> makeSpecialBytes()
{
    std::array<bool, 256> special{};
    for (int c = 0; c < 0x20; ++c)
        special[c] = true;
    special['\\'] = special['{'] = special['}'] = true;
    return special;
}
constexpr std::array<bool, 256> SpecialBytes = makeSpecialBytes();

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The number after a control word's letters at pos, if there is one, clamped to 32 bits; moves
// pos past it.
std::optional<int> readParameter(std::string_view data, std::size_t& pos)
{
    const std::size_t size = data.size();
    bool negative = false;
    if (pos + 1 < size && data[pos] == '-' && isDigit(data[pos + 1])) {
        negative = true;
        ++pos;
    }
    if (pos >= size || !isDigit(data[pos]))
        return std::nullopt;
    long long value = 0;
    while (pos < size && isDigit(data[pos])) {
        if (value <= 0x7FFFFFFFLL)
            value = value * 10 + (data[pos] - '0');
        ++pos;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp(value, -0x80000000LL, 0x7FFFFFFFLL));
}

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken RtfTokenizer::next()
{
    // The position is kept in a local while scanning, so that it stays in a register.
    const char* const data = m_data.data();
    const std::size_t size = m_data.size();
    std::size_t pos = m_pos;
    RtfToken token;
    while (pos < size) {
        const auto c = static_cast<unsigned char>(data[pos]);
        if (!SpecialBytes[c]) {
            const std::size_t start = pos;
            const std::size_t end = std::min(size, start + MaxTextRun);
            while (pos < end && !SpecialBytes[static_cast<unsigned char>(data[pos])])
                ++pos;
            // A run cut at its limit ends before a UTF-8 continuation byte (of which a character
            // has three at most).
            if (pos == end && pos < size) {
                for (int i = 0; i < 3 && pos > start + 1 && isContinuation(data[pos]); ++i)
                    --pos;
            }
            m_pos = pos;
            token.kind = RtfToken::Kind::Text;
            token.text = m_data.substr(start, pos - start);
            return token;
        }
        switch (c) {
        case '{':
            m_pos = pos + 1;
            token.kind = RtfToken::Kind::GroupOpen;
            return token;
        case '}':
            m_pos = pos + 1;
            token.kind = RtfToken::Kind::GroupClose;
            return token;
        case '\\':
            m_pos = pos;
            return controlToken();
        case '\t':
            m_pos = pos + 1;
            token.kind = RtfToken::Kind::Tab;
            return token;
        case 0:
            m_pos = size;
            return token;
        default:
            ++pos; // CR, LF and other control bytes carry no meaning in RTF
            break;
        }
    }
    m_pos = pos;
    return token;
}

RtfToken RtfTokenizer::controlToken()
{
    const std::size_t pos = m_pos + 1; // after the backslash
    if (pos >= m_data.size()) {
        m_pos = pos;
        return RtfToken{};
    }
    return isLetter(static_cast<unsigned char>(m_data[pos])) ? wordToken(pos) : symbolToken(pos);
}

// A control symbol, or the hexadecimal byte of \'hh, whose character is at pos.
RtfToken RtfTokenizer::symbolToken(std::size_t pos)
{
    const char* const data = m_data.data();
    const std::size_t size = m_data.size();
    const auto c = static_cast<unsigned char>(data[pos]);
    ++pos;
    RtfToken token;
    if (c == 0) {
        m_pos = size;
        return token;
    }
    if (c == '\'') {
        const int high = pos < size ? hexDigitValue(data[pos]) : -1;
        const int low = pos + 1 < size ? hexDigitValue(data[pos + 1]) : -1;
        if (high >= 0 && low >= 0) {
            m_pos = pos + 2;
            token.kind = RtfToken::Kind::Hex;
            token.byte = static_cast<unsigned char>(high * 16 + low);
            return token;
        }
    }
    m_pos = pos;
    token.kind = RtfToken::Kind::Symbol;
    token.symbol = static_cast<char>(c);
    return token;
}

// A control word whose letters begin at pos, with its parameter and delimiting space.
RtfToken RtfTokenizer::wordToken(std::size_t pos)
{
    const std::size_t size = m_data.size();
    const std::size_t start = pos;
    while (pos < size && isLetter(m_data[pos]))
        ++pos;
    RtfToken token;
    token.kind = RtfToken::Kind::Word;
    token.text = m_data.substr(start, pos - start);
    if (const std::optional<int> parameter = readParameter(m_data, pos)) {
        token.parameter = *parameter;
        token.hasParameter = true;
    }
    if (pos < size && m_data[pos] == ' ')
        ++pos; // the space that delimits a control word belongs to it
    m_pos = pos;
    return token;
}

std::string_view RtfTokenizer::takeBinary(long long count)
{
    if (count <= 0)
        return {};
    const std::size_t available = m_data.size() - m_pos;
    const std::size_t length = static_cast<unsigned long long>(count) < available
                                   ? static_cast<std::size_t>(count)
                                   : available;
    const std::string_view bytes = m_data.substr(m_pos, length);
    m_pos += length;
    return bytes;
}

bool RtfTokenizer::skipGroup()
{
    long long depth = 1;
    for (;;) {
        const RtfToken token = next();
        switch (token.kind) {
        case RtfToken::Kind::End:
            return false;
        case RtfToken::Kind::GroupOpen:
            ++depth;
            break;
        case RtfToken::Kind::GroupClose:
            if (--depth == 0)
                return true;
            break;
        case RtfToken::Kind::Word:
            if (token.text == "bin" && token.hasParameter)
                takeBinary(token.parameter);
            break;
        default:
            break;
        }
    }
}

} // namespace RichText
