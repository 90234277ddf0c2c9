#include "RtfWriter.h"

#include <optional>

namespace {

// The byte of a character in code page 1254, for characters above ASCII.
std::optional<unsigned char> cp1254Byte(char16_t c)
{
    switch (c) {
    case 0x011E:
        return 0xD0; // Ğ
    case 0x0130:
        return 0xDD; // İ
    case 0x015E:
        return 0xDE; // Ş
    case 0x011F:
        return 0xF0; // ğ
    case 0x0131:
        return 0xFD; // ı
    case 0x015F:
        return 0xFE; // ş
    case 0x00D0:     // Ð, Ý, Þ, ð, ý, þ: their Latin-1 places hold the Turkish letters above
    case 0x00DD:
    case 0x00DE:
    case 0x00F0:
    case 0x00FD:
    case 0x00FE:
        return std::nullopt;
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x0178:
        return 0x9F;
    default:
        break;
    }
    // From A0 to FF the code page keeps the Latin-1 byte, except for the six places returned as
    // nullopt above; for example ç, U+00E7, becomes byte E7.
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<unsigned char>(c);
    return std::nullopt;
}

const QString documentStart =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}}"
                   "{\\colortbl;\\red0\\green0\\blue128;}\n\\viewkind4\\uc1\\pard\\f0\\fs20 ");

} // namespace

namespace Rtf {

QString escape(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    // The extra quarter is room for escapes, each of which takes more than one character.
    out.reserve(text.size() + text.size() / 4);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += QLatin1Char('\\');
            out += qc;
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (c < 0x20 || c == 0x7F) {
            // CR and LF are dropped as well, so a line break inside a text never reaches the
            // output as a break; only document's \par breaks lines.
            continue;
        } else if (c < 0x80) {
            out += qc;
        } else if (const auto byte = cp1254Byte(c)) {
            out += QLatin1String("\\'");
            out += QLatin1Char(hex[*byte >> 4]);
            out += QLatin1Char(hex[*byte & 0xF]);
        } else {
            out += QLatin1String("\\u");
            out += QString::number(static_cast<qint16>(c));
            out += QLatin1Char('?');
        }
    }
    return out;
}

QString document(const QString& headword, const QStringList& lines, const QString& note)
{
    QString out = documentStart;
    // \cf1 and \b turn on colour 1 and bold for the headword only; \cf0\b0 turns both off before
    // the note.
    out += QLatin1String("\\cf1\\b ") + escape(headword) + QLatin1String("\\cf0\\b0");
    // Two spaces separate the note from the headword on the first line; with no note, that line
    // ends at the headword.
    if (!note.isEmpty())
        out += QLatin1String("  ") + escape(note);
    out += QLatin1String("\\par\n");
    for (const QString& line : lines)
        out += escape(line) + QLatin1String("\\par\n");
    out += QLatin1Char('}');
    return out;
}

} // namespace Rtf
