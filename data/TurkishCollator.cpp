/*
 * Wraps an ICU collator opened for the locale "tr". The constructor throws EngineError when ICU
 * reports a failure, and the destructor closes the collator. appendSortKey() grows the output
 * until the key fits, and compare() asks ICU for the order of two texts.
 */
#include "TurkishCollator.h"

#include "EngineError.h"

#include <unicode/ucol.h>

TurkishCollator::TurkishCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("tr", &status);
    if (U_FAILURE(status))
        throw EngineError(QStringLiteral("Turkish collation is not available: %1")
                              .arg(QString::fromLatin1(u_errorName(status))));
}

TurkishCollator::~TurkishCollator()
{
    ucol_close(m_collator);
}

void TurkishCollator::appendSortKey(QStringView text, QByteArray& out) const
{
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const qsizetype start = out.size();
    // The first try allows 4 bytes per UTF-16 unit plus 16, so most keys fit in one call.
    qsizetype room = text.size() * 4 + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t needed =
            ucol_getSortKey(m_collator, chars, int32_t(text.size()),
                            reinterpret_cast<uint8_t*>(out.data() + start), int32_t(room));
        // ICU returns 0 on an error; nothing is then appended and out keeps its old size.
        if (needed <= 0) {
            out.resize(start);
            return;
        }
        if (needed <= room) {
            // The size that ICU reports counts the terminating zero, which is cut: a needed size
            // of 10 appends 9 bytes.
            out.resize(start + needed - 1);
            return;
        }
        // The next try uses the exact size that ICU reported.
        room = needed;
    }
}

int TurkishCollator::compare(QStringView a, QStringView b) const
{
    return int(ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.utf16()),
                            int32_t(a.size()), reinterpret_cast<const UChar*>(b.utf16()),
                            int32_t(b.size())));
}
