#pragma once

#include <cstddef>
#include <string_view>

namespace RichText {

// One lexical unit of an RTF byte stream. Views point into the tokenizer's input.
struct RtfToken {
    enum class Kind {
        End,        // end of the data, or a zero byte
        GroupOpen,  // {
        GroupClose, // }
        Word,       // \letters with an optional signed number
        Symbol,     // \ followed by one character that is not a letter
        Hex,        // \'hh
        Text,       // a run of bytes that are not markup
        Tab,        // a raw tab byte, read as \tab
    };

    Kind kind = Kind::End;
    std::string_view text; // the word's letters, or the text run
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;        // Symbol: the character after the backslash
    unsigned char byte = 0; // Hex: the decoded byte
};

// The value of a hexadecimal digit, or -1 for any other character.
int hexDigitValue(char c);

// Splits RTF into tokens without allocating. Raw CR and LF and other control bytes are
// dropped; a zero byte ends the data. Numbers beyond the 32-bit range are clamped. A long text
// run comes in parts of at most MaxTextRun bytes, none beginning with a UTF-8 continuation byte,
// so that a reader can stop inside it.
class RtfTokenizer {
public:
    static constexpr std::size_t MaxTextRun = 64 * 1024;

    explicit RtfTokenizer(std::string_view data)
        : m_data(data)
    {
    }

    RtfToken next();

    // The next count bytes (fewer at the end of the data) as they are, for \binN.
    std::string_view takeBinary(long long count);

    // Skips to just after the brace that closes the current group, honouring escapes and
    // \bin data. Returns false when the data ends first.
    bool skipGroup();

    std::size_t position() const { return m_pos; }
    // Goes on from the given position, which must be where a token begins.
    void moveTo(std::size_t position) { m_pos = position; }
    // The bytes read so far.
    std::string_view consumed() const { return m_data.substr(0, m_pos); }

private:
    RtfToken controlToken();
    RtfToken symbolToken(std::size_t pos);
    RtfToken wordToken(std::size_t pos);

    std::string_view m_data;
    std::size_t m_pos = 0;
};

} // namespace RichText
