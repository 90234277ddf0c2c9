#pragma once

#include <QString>

#include <string>
#include <string_view>

// The one decoding of stored text: the headword index, the folding for the LIKE and the field
// reads all go through it, so that a value reads the same everywhere. Only the well-formed
// sequences of the Unicode standard are characters; overlong forms, surrogates and values above
// U+10FFFF are not. Each maximal part of an ill-formed sequence becomes one U+FFFD, as the
// standard recommends.
namespace Utf8 {

constexpr char32_t Replacement = U'\uFFFD';

// Decodes the sequence at p, which is before end, and moves p past it.
inline char32_t decode(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    // The second byte's range is narrower after some lead bytes: that excludes the overlong
    // forms (E0, F0), the surrogates (ED) and the values above U+10FFFF (F4).
    if (lead < 0xC2 || lead > 0xF4)
        return Replacement; // a continuation byte, an overlong two-byte lead, or no lead at all
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    int following = 3;
    char32_t c = lead & 0x07;
    if (lead < 0xE0) {
        following = 1;
        c = lead & 0x1F;
    } else if (lead < 0xF0) {
        following = 2;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else {
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    for (; following > 0; --following) {
        // The bytes taken so far are the maximal part; the byte here starts what follows.
        if (p == end || *p < low || *p > high)
            return Replacement;
        c = (c << 6) | (*p++ & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

void appendUtf16(std::string_view utf8, std::u16string& out);
// A null view gives a null string.
QString toQString(std::string_view utf8);

} // namespace Utf8
