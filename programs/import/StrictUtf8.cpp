/*
 * Checks text bytes as strict UTF-8 with no zero bytes and turns them into a QString. Otherwise it
 * throws a source error naming the place and the offset of the first bad byte. A run of plain
 * ASCII is skipped eight bytes at a time.
 */
#include "programs/import/StrictUtf8.h"

#include "programs/import/SourceError.h"
#include "text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace Import {

qsizetype firstBadByte(std::string_view bytes)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* p = begin;
    while (p < end) {
        // Eight bytes at a time while they are ASCII and none is zero.
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        std::uint64_t word = 0;
        // A zero byte becomes 0xFF in word - ones, and a byte of 0x80 or more keeps its high bit
        // in word, so any high bit left sends these bytes to the byte-by-byte path.
        if (end - p >= 8 && (std::memcpy(&word, p, 8), ((word | (word - ones)) & highs) == 0)) {
            p += 8;
            continue;
        }
        if (*p >= 0x01 && *p < 0x80) {
            ++p;
            continue;
        }
        const auto* start = p;
        if (*p == 0)
            return start - begin;
        // A stored U+FFFD is a character like any other; a decoded one stands for bad bytes.
        if (Utf8::decode(p, end) == Utf8::Replacement &&
            std::string_view(reinterpret_cast<const char*>(start), p - start) != "\xEF\xBF\xBD")
            return start - begin;
    }
    // -1 means every byte was accepted.
    return -1;
}

QString decodeText(std::string_view bytes, const QString& place)
{
    return decodeText(bytes, [&place] { return place; });
}

// place() is called only when a fault is thrown, so callers can pass a function that builds the
// place just then.
QString decodeText(std::string_view bytes, const std::function<QString()>& place)
{
    const qsizetype bad = firstBadByte(bytes);
    if (bad >= 0) {
        const bool zero = bytes[std::size_t(bad)] == '\0';
        throw sourceError(place(), zero ? QStringLiteral("sıfır baytı (bayt %1)").arg(bad)
                                        : QStringLiteral("geçersiz UTF-8 (bayt %1)").arg(bad));
    }
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace Import
