/*
 * Builds each description as a complete RTF string: a fixed header with font and colour tables,
 * then the headword in colour 1 bold, an optional plain note, and one paragraph per line. Text is
 * escaped into bytes and read back as Latin-1, so the escaper's output must stay within single
 * bytes.
 */
#include "programs/sampledb/RtfWriter.h"

#include "richtext/RtfEscape.h"

namespace {

const QString documentStart =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Tahoma;}}"
                   "{\\colortbl;\\red0\\green0\\blue128;}\n\\viewkind4\\uc1\\pard\\f0\\fs20 ");

QString escape(QStringView text)
{
    QByteArray out;
    RichText::appendRtfEscaped(text, out);
    return QString::fromLatin1(out);
}

} // namespace

namespace Rtf {

QString document(const QString& headword, const QStringList& lines, const QString& note)
{
    QString out = documentStart;
    // \cf0\b0 resets colour and bold, so the note and the lines after it are plain.
    out += QLatin1String("\\cf1\\b ") + escape(headword) + QLatin1String("\\cf0\\b0");
    if (!note.isEmpty())
        out += QLatin1String("  ") + escape(note);
    out += QLatin1String("\\par\n");
    for (const QString& line : lines)
        out += escape(line) + QLatin1String("\\par\n");
    out += QLatin1Char('}');
    return out;
}

} // namespace Rtf
