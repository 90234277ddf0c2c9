#include "richtext/RtfEscape.h"

#include "richtext/RtfCodePages.h"

#include <QHash>

namespace RichText {
namespace {

// The byte of each character that code page 1254 holds above ASCII.
const QHash<char16_t, unsigned char>& turkishBytes()
{
    static const QHash<char16_t, unsigned char> bytes = [] {
        QHash<char16_t, unsigned char> map;
        const ByteDecoder decoder(1254);
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char16_t c = decoder.character(static_cast<unsigned char>(byte));
            if (c != 0xFFFD && c >= 0xA0)
                map.insert(c, static_cast<unsigned char>(byte));
        }
        return map;
    }();
    return bytes;
}

} // namespace

void appendRtfEscaped(QStringView text, QByteArray& out)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == QChar::Nbsp) {
            out += "\\~";
        } else if (c < 0x20 || c == 0x7F || c == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const auto found = turkishBytes().constFind(c);
                   found != turkishBytes().constEnd()) {
            out += "\\'";
            out += hex[found.value() >> 4];
            out += hex[found.value() & 0xF];
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
        }
    }
}

} // namespace RichText
