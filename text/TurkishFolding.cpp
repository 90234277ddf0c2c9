#include "text/TurkishFolding.h"

#include "text/Utf8.h"

#include <unicode/uchar.h>

#include <array>
#include <memory>

namespace TurkishFolding {
namespace {

using Table = std::array<char16_t, 0x10000>;

// The grave accent, the single quotation marks and the modifier letter apostrophe, which fold to
// the ASCII apostrophe.
constexpr std::array<char16_t, 4> Apostrophes = {u'`', u'\u2018', u'\u2019', u'\u02BC'};

// Folding of the Basic Multilingual Plane by the LIKE's rule, computed once: the hot path of
// every LIKE. The Turkish rule differs from it in I alone.
const Table& bmpTable()
{
    static const std::unique_ptr<Table> table = [] {
        auto t = std::make_unique<Table>();
        for (UChar32 c = 0; c < 0x10000; ++c) {
            const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
            (*t)[size_t(c)] = folded < 0x10000 ? char16_t(folded) : char16_t(c);
        }
        // Simple case folding leaves İ as it is; here it is the capital of i.
        (*t)[0x130] = u'i';
        // The marks that a keyboard or a text writes for an apostrophe are one letter.
        for (const char16_t apostrophe : Apostrophes)
            (*t)[apostrophe] = u'\'';
        return t;
    }();
    return *table;
}

template <Rule rule>
char32_t foldBy(const Table& table, char32_t c)
{
    if constexpr (rule == Rule::Turkish) {
        if (c == U'I')
            return U'\u0131';
    }
    if (c < 0x10000)
        return table[c];
    return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
}

// Writes c as UTF-8 at at, which has room for four bytes; returns the end.
char* writeUtf8(char32_t c, char* at)
{
    if (c < 0x80) {
        *at++ = char(c);
    } else if (c < 0x800) {
        *at++ = char(0xC0 | (c >> 6));
        *at++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *at++ = char(0xE0 | (c >> 12));
        *at++ = char(0x80 | ((c >> 6) & 0x3F));
        *at++ = char(0x80 | (c & 0x3F));
    } else {
        *at++ = char(0xF0 | (c >> 18));
        *at++ = char(0x80 | ((c >> 12) & 0x3F));
        *at++ = char(0x80 | ((c >> 6) & 0x3F));
        *at++ = char(0x80 | (c & 0x3F));
    }
    return at;
}

void appendUtf8(char32_t c, std::string& out)
{
    char bytes[4];
    out.append(bytes, size_t(writeUtf8(c, bytes) - bytes));
}

// The length in bytes of the code point that starts with this byte in valid UTF-8.
size_t codePointLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if ((b & 0xE0) == 0xC0)
        return 2;
    if ((b & 0xF0) == 0xE0)
        return 3;
    return (b & 0xF8) == 0xF0 ? 4 : 1;
}

template <Rule rule>
void appendFoldedBy(std::string_view utf8, std::string& out)
{
    const Table& table = bmpTable();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            const char32_t folded = foldBy<rule>(table, *p);
            if (folded < 0x80)
                out.push_back(char(folded));
            else
                appendUtf8(folded, out);
            ++p;
            continue;
        }
        appendUtf8(foldBy<rule>(table, Utf8::decode(p, end)), out);
    }
}

template <Rule rule>
void appendFoldedBy(std::u16string_view utf16, std::string& out)
{
    // Written through a pointer into room for the longest result: three bytes a UTF-16 unit.
    const Table& table = bmpTable();
    const std::size_t start = out.size();
    out.resize(start + 3 * utf16.size());
    char* const begin = out.data() + start;
    char* at = begin;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (c < 0x80 && (rule == Rule::Like || c != u'I')) {
            // ASCII folds to ASCII, but for the Turkish rule's I, which folds to dotless ı.
            *at++ = char(table[c]);
            continue;
        }
        if (!QChar::isSurrogate(c))
            at = writeUtf8(foldBy<rule>(table, c), at);
        else if (QChar::isHighSurrogate(c) && i + 1 < utf16.size() &&
                 QChar::isLowSurrogate(utf16[i + 1]))
            at = writeUtf8(foldBy<rule>(table, QChar::surrogateToUcs4(c, utf16[++i])), at);
        else
            at = writeUtf8(U'\uFFFD', at);
    }
    out.resize(start + std::size_t(at - begin));
}

} // namespace

char32_t fold(char32_t c, Rule rule)
{
    const Table& table = bmpTable();
    return rule == Rule::Like ? foldBy<Rule::Like>(table, c) : foldBy<Rule::Turkish>(table, c);
}

std::u32string fold(QStringView text, Rule rule)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (char32_t c : text.toUcs4())
        out.push_back(fold(c, rule));
    return out;
}

void appendFolded(std::string_view utf8, std::string& out, Rule rule)
{
    if (rule == Rule::Like)
        appendFoldedBy<Rule::Like>(utf8, out);
    else
        appendFoldedBy<Rule::Turkish>(utf8, out);
}

void appendFolded(std::u16string_view utf16, std::string& out, Rule rule)
{
    if (rule == Rule::Like)
        appendFoldedBy<Rule::Like>(utf16, out);
    else
        appendFoldedBy<Rule::Turkish>(utf16, out);
}

std::string foldedUtf8(QStringView text, Rule rule)
{
    std::string out;
    appendFolded(std::u16string_view(text.utf16(), size_t(text.size())), out, rule);
    return out;
}

bool likeMatch(std::string_view text, std::string_view pattern)
{
    // Iterative wildcard match over code points: on a mismatch, retry from the last '%' one
    // character further.
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        const size_t textLength = codePointLength(static_cast<unsigned char>(text[t]));
        if (p < pattern.size() && pattern[p] == '%') {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == '_') {
            ++p;
            t += textLength;
        } else if (p < pattern.size() && pattern.compare(p, textLength, text, t, textLength) == 0) {
            p += textLength;
            t += textLength;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            starText += codePointLength(static_cast<unsigned char>(text[starText]));
            t = starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace TurkishFolding
