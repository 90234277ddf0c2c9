/*
 * Wraps an ICU collator opened for the Turkish locale. The constructor opens it and the destructor
 * closes it. `appendSortKey` retries into a larger buffer until ICU's key fits, `compare` asks ICU
 * to order two texts directly, and `version` reports the ICU library version.
 */
#include "text/TurkishCollator.h"

#include <QString>

#include <stdexcept>

#include <unicode/ucol.h>
#include <unicode/uversion.h>

TurkishCollator::TurkishCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("tr", &status);
    // Throwing here means no object exists unless the collator opened, so the destructor only ever
    // closes a real collator.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Turkish collation is not available: ") +
                                 u_errorName(status));
}

TurkishCollator::~TurkishCollator()
{
    ucol_close(m_collator);
}

void TurkishCollator::appendSortKey(std::u16string_view text, std::string& out) const
{
    const size_t start = out.size();
    size_t room = text.size() * 4 + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t needed = ucol_getSortKey(
            m_collator, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()),
            reinterpret_cast<uint8_t*>(out.data() + start), int32_t(room));
        // A non-positive result means no key, so `out` is put back to its length before the call.
        if (needed <= 0) {
            out.resize(start);
            return;
        }
        if (size_t(needed) <= room) {
            // `needed` counts ICU's terminating zero, which is dropped. With 9 needed and 20 of
            // room, 8 bytes are appended.
            out.resize(start + size_t(needed) - 1);
            return;
        }
        // The next pass resizes to exactly the reported size.
        room = size_t(needed);
    }
}

int TurkishCollator::compare(std::u16string_view a, std::u16string_view b) const
{
    return ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                        reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()));
}

std::string TurkishCollator::version()
{
    UVersionInfo version;
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    return text;
}
