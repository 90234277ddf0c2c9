/*
 * Folds case with ICU's U_FOLD_CASE_EXCLUDE_SPECIAL_I option, which folds dotted and dotless i the
 * Turkic way. Code points of the Basic Multilingual Plane are looked up in a table built once;
 * others are folded by a direct call. foldUtf8() decodes UTF-8 as it folds, likeMatch() matches
 * folded text against a folded LIKE pattern, and startsWith() compares prefixes.
 */
#include "TurkishFolding.h"

#include <array>
#include <memory>
#include <unicode/uchar.h>

namespace TurkishFolding {
namespace {

// Folding of the Basic Multilingual Plane, computed once: the hot path of every LIKE.
const std::array<char16_t, 0x10000>& bmpTable()
{
    // A function-local static, so the 64K-entry table is built once, on the first call, from
    // whichever thread comes first.
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (UChar32 c = 0; c < 0x10000; ++c) {
            const UChar32 folded = u_foldCase(c, U_FOLD_CASE_EXCLUDE_SPECIAL_I);
            (*t)[size_t(c)] = folded < 0x10000 ? char16_t(folded) : char16_t(c);
        }
        return t;
    }();
    return *table;
}

} // namespace

char32_t fold(char32_t c)
{
    if (c < 0x10000)
        return bmpTable()[c];
    return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_EXCLUDE_SPECIAL_I));
}

void foldUtf8(std::string_view utf8, std::u32string& out)
{
    const auto& table = bmpTable();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            out.push_back(table[b]);
            ++p;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        // The lead byte gives the length of the sequence and its payload bits; a continuation byte
        // or a byte from 0xF8 up leaves the length at 0.
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
        }
        bool valid = length > 0 && end - p >= length;
        for (int i = 1; valid && i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i] & 0x3F);
        }
        // A bad lead byte, a truncated sequence or a missing continuation gives U+FFFD and moves
        // on one byte only, so the bytes after it are decoded anew.
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++p;
            continue;
        }
        out.push_back(fold(c));
        p += length;
    }
}

std::u32string fold(QStringView text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (char32_t c : text.toUcs4())
        out.push_back(fold(c));
    return out;
}

// "%" matches any run of characters, including none, and "_" matches exactly one; there is no
// escape character. For example, "a%c" matches "abbc" when the "%" takes "bb".
bool likeMatch(std::u32string_view text, std::u32string_view pattern)
{
    // Iterative wildcard match: on a mismatch, retry from the last '%' one character further.
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = std::u32string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starPattern != std::u32string_view::npos) {
            // Backtracking: the last "%" takes one more character and matching resumes after it.
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // "%" signs left at the end of the pattern match the empty rest of the text.
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

bool startsWith(std::u32string_view folded, std::u32string_view foldedPrefix)
{
    // substr() clamps to the text's length, so a prefix longer than the text compares unequal.
    return folded.substr(0, foldedPrefix.size()) == foldedPrefix;
}

} // namespace TurkishFolding
