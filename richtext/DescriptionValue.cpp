/*
 * Reads a stored description value as text without building a document: descriptionValue settles
 * whether it is Unicode or raw bytes, rtfBytes and plainTextOf choose the RTF or code page 1254
 * reading, and plainTextLines splits plain text into lines holding only characters a text document
 * keeps. descriptionPlainText chains these into the one line that the pane shows.
 */
#include "richtext/DescriptionValue.h"

#include "richtext/RtfCodePages.h"
#include "richtext/RtfPlainText.h"

#include <QStringDecoder>
#include <QVariant>

#include <limits>

namespace RichText {
namespace {

// Whether plainTextLines() does more with a character than keep it: a break, a character that a
// document drops or replaces, or half of a surrogate pair.
bool needsLook(char16_t c)
{
    // Every character from 0x0E to 0x2027 returns here; LF (0x0A), the separators, U+FFFC, the
    // noncharacters and surrogates all lie outside that range and reach the full test.
    if (c > u'\r' && c < 0x2028) // most characters, asked first
        return false;
    return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 ||
           c == 0xFDD1 || QChar::isSurrogate(c);
}

} // namespace

DescriptionValue descriptionValue(const QVariant& value)
{
    // A null value gives the default: Unicode with empty text.
    if (!value.isValid() || value.isNull())
        return {};
    // Any value that is not bytes is taken through toString.
    if (value.typeId() != QMetaType::QByteArray) {
        QString text = value.toString();
        if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
            text.truncate(zero);
        return {true, text, {}};
    }
    QByteArray bytes = value.toByteArray();
    // Cut at the first zero byte before decoding, so nothing after it can make the UTF-8 check
    // fail.
    bytes.truncate(static_cast<qsizetype>(beforeZero(viewOf(bytes)).size()));
    // One call decodes all the bytes, so hasError afterwards tells whether any of them were
    // invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {true, text, {}};
    // Not UTF-8: the raw bytes are kept for the RTF reader or the code page reading.
    return {false, {}, bytes};
}

std::string_view beforeZero(std::string_view data)
{
    return data.substr(0, data.find('\0'));
}

std::optional<std::pair<QByteArray, RtfReader::RawBytes>> rtfBytes(const DescriptionValue& value)
{
    if (!value.unicode) {
        if (!RtfReader::looksLikeRtf(viewOf(value.bytes)))
            return std::nullopt;
        return std::pair{value.bytes, RtfReader::RawBytes::CodePage};
    }
    QStringView text = value.text;
    if (text.startsWith(QChar::ByteOrderMark))
        text = text.mid(1);
    if (!text.startsWith(u"{\\rtf"))
        return std::nullopt;
    // Unicode text is encoded back to UTF-8, so the reader is told to read bytes above 127 as
    // UTF-8.
    return std::pair{text.toUtf8(), RtfReader::RawBytes::Utf8};
}

QString plainTextOf(const DescriptionValue& value)
{
    QString text = value.text;
    if (!value.unicode) {
        // Byte values have empty text, so the decoded bytes are the whole result.
        ByteDecoder decoder(1254);
        decoder.decode(viewOf(value.bytes), text);
    }
    return text;
}

QStringList plainTextLines(QStringView text)
{
    return plainTextLines(text, std::numeric_limits<qsizetype>::max());
}

QStringList plainTextLines(QStringView text, qsizetype limit)
{
    QStringList lines;
    QString line;
    qsizetype shown = 0;
    // The loop stops once shown passes limit. Example, limit 3 and "ab\ncd": "ab" goes in (2), the
    // break makes 3, the run for 'c' stops before 'd' (4 > 3), and the result is ["ab", "c"].
    for (qsizetype i = 0; i < text.size() && shown <= limit; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            // CR LF is one break and counts one.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.append(line);
            line.clear();
            ++shown;
        } else if (c == 0xFFFC) {
            // Object replacement characters are dropped and not counted.
            continue;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            line.append(QChar(0xFFFD));
            ++shown;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            line.append(text[i]);
            line.append(text[++i]);
            shown += 2;
        } else if (QChar::isSurrogate(c)) {
            line.append(QChar(0xFFFD));
            ++shown;
        } else {
            // The characters up to the next one that needs a look go in at once.
            qsizetype end = i + 1;
            // A run also stops where it would carry shown past limit.
            while (end < text.size() && shown + (end - i) <= limit &&
                   !needsLook(text[end].unicode()))
                ++end;
            line.append(text.sliced(i, end - i));
            shown += end - i;
            i = end - 1;
        }
    }
    // The last line is always appended, so empty text gives one empty line.
    lines.append(line);
    return lines;
}

QString failedToLoadText()
{
    return QStringLiteral("(%1)").arg(QStringLiteral("Failed to Load Stream"));
}

bool isEvidentlyBinary(QStringView text)
{
    for (const QChar c : text) {
        // A zero ends the text: whatever follows it cannot make the value binary.
        if (c.unicode() == 0)
            return false;
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
    }
    return false;
}

QString descriptionPlainText(const QVariant& value)
{
    const DescriptionValue description = descriptionValue(value);
    if (const auto rtf = rtfBytes(description)) {
        if (auto text = rtfPlainText(viewOf(rtf->first), rtf->second))
            return *text;
    }
    const QString text = plainTextOf(description);
    if (isEvidentlyBinary(text))
        return failedToLoadText();
    // Lines are joined by single spaces to make one line.
    return plainTextLines(text).join(u' ');
}

} // namespace RichText
