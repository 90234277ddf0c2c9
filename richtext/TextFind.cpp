/*
 * Finds text with optional case folding and ICU word boundaries, and builds position-indexed text
 * from a document. findText tries each start in turn. matchAt compares code points through
 * folded(), and a Turkish word break iterator, opened only for whole-word finds, checks both ends
 * of a match.
 */
#include "richtext/TextFind.h"

#include <QTextDocument>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

namespace RichText {

namespace {

char32_t codePointAt(QStringView text, qsizetype index, qsizetype& length)
{
    const char16_t c = text[index].unicode();
    // A lone surrogate is compared as the single unit it is.
    if (QChar::isHighSurrogate(c) && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[index + 1].unicode());
    }
    length = 1;
    return c;
}

// The letter that a case-insensitive find compares: the dotted and dotless i in both cases
// are one letter, as a Turkish reader's "ISPARTA" and "ısparta" or "island" and "ISLAND" are.
char32_t folded(char32_t c)
{
    // The four i letters are mapped together before general folding, so any two of them compare
    // equal.
    if (c == U'I' || c == U'ı' || c == U'İ')
        return U'i';
    return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
}

// The length of the needle's match at start, or 0.
qsizetype matchAt(QStringView text, qsizetype start, qsizetype end, QStringView needle,
                  bool matchCase)
{
    // Exact mode compares UTF-16 units; mid stops at the text's end.
    if (matchCase)
        return text.mid(start, needle.size()) == needle ? needle.size() : 0;
    qsizetype at = start;
    for (qsizetype i = 0; i < needle.size();) {
        // A folded match may not run past the end of the searched range.
        if (at >= end)
            return 0;
        qsizetype needleLength = 0;
        qsizetype textLength = 0;
        const char32_t wanted = folded(codePointAt(needle, i, needleLength));
        if (folded(codePointAt(text, at, textLength)) != wanted)
            return 0;
        i += needleLength;
        at += textLength;
    }
    return at - start;
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

BreakIterator wordBreaks(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator iterator(
        ubrk_open(UBRK_WORD, "tr", text.utf16(), static_cast<int32_t>(text.size()), &status));
    // When ICU fails, null is returned and findText reports no match.
    if (U_FAILURE(status))
        return nullptr;
    return iterator;
}

} // namespace

qsizetype findText(QStringView text, QStringView needle, qsizetype from, qsizetype to,
                   FindFlags flags)
{
    // A negative `to` searches to the end of the text; a larger one is clamped to it.
    const qsizetype end = to < 0 ? text.size() : std::min(to, text.size());
    from = std::max<qsizetype>(from, 0);
    if (needle.isEmpty() || end - from < needle.size())
        return -1;
    BreakIterator breaks;
    if (flags.wholeWord) {
        breaks = wordBreaks(text);
        if (!breaks)
            return -1;
    }
    for (qsizetype start = from; start + needle.size() <= end; ++start) {
        const qsizetype length = matchAt(text, start, end, needle, flags.matchCase);
        // A folded match whose UTF-16 length differs from the needle's is rejected.
        if (length != needle.size())
            continue;
        // Both ends must be boundaries: "is" in "this" fails, as position 2 is inside a word.
        if (breaks && !(ubrk_isBoundary(breaks.get(), static_cast<int32_t>(start)) &&
                        ubrk_isBoundary(breaks.get(), static_cast<int32_t>(start + length))))
            continue;
        return start;
    }
    return -1;
}

QString documentPositionText(const QTextDocument& document)
{
    const int count = document.characterCount();
    // The count includes the final separator, so the text is one longer than the document's plain
    // text.
    QString text(count, Qt::Uninitialized);
    for (int position = 0; position < count; ++position)
        text[position] = document.characterAt(position);
    return text;
}

} // namespace RichText
