#include "text/Utf8.h"

namespace Utf8 {
namespace {

// Writes the UTF-16 form of utf8 at out, which has room for one unit a byte (no sequence gives
// more units than it has bytes); returns the end.
char16_t* writeUtf16(std::string_view utf8, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        const char32_t c = decode(p, end);
        if (c < 0x10000) {
            *out++ = char16_t(c);
        } else {
            *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

} // namespace

void appendUtf16(std::string_view utf8, std::u16string& out)
{
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    char16_t* const begin = out.data() + start;
    out.resize(start + std::size_t(writeUtf16(utf8, begin) - begin));
}

QString toQString(std::string_view utf8)
{
    if (!utf8.data())
        return {};
    QString text(qsizetype(utf8.size()), Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(text.data());
    text.truncate(qsizetype(writeUtf16(utf8, begin) - begin));
    return text;
}

} // namespace Utf8
