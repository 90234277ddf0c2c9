/*
 * Turns a tab-separated text file into a Source. readTab drops a leading UTF-8 byte order mark and
 * cuts the bytes into lines with nextLine. Each line is decoded strictly under a place that names
 * the file and line, and is split at its first tab into headword and description. unescaped then
 * undoes the description's escapes, and looksLikeHtml decides whether the description is stored as
 * HTML or as plain text.
 */
#include "programs/import/TabSource.h"

#include "programs/import/SourceError.h"
#include "programs/import/SourceFile.h"
#include "programs/import/StrictUtf8.h"

#include <QRegularExpression>

#include <string_view>

namespace Import {
namespace {

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == u'n' || next == u't' || next == u'\\') {
                out += next == u'n' ? u'\n' : next == u't' ? u'\t' : u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Takes the next line off the front of `rest`, without its end: LF, CRLF or a lone CR, as
// Unix, Windows and old Macintosh files end their lines, mixed in one file too.
std::string_view nextLine(std::string_view& rest)
{
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
        rest = {};
        return line;
    }
    // A CR that ends the data has nothing after it, so it counts as a lone CR.
    const bool crlf = rest[end] == '\r' && rest.substr(end + 1).starts_with('\n');
    rest.remove_prefix(end + (crlf ? 2 : 1));
    return line;
}

} // namespace

bool looksLikeHtml(const QString& text)
{
    static const QRegularExpression tag(
        QStringLiteral("<(?:/?(?:b|i|u|s|em|strong|br|p|div|span|font|ul|ol|li|sub|sup|big|small|"
                       "h[1-6]|blockquote|pre|tt|code|table|tr|td|th|hr)(?:\\s[^<>]*)?/?|"
                       "a\\s[^<>]*|/a)>"),
        QRegularExpression::CaseInsensitiveOption);
    // The cheap search for '<' spares the regular expression for most plain descriptions.
    return text.contains(u'<') && text.contains(tag);
}

Source readTab(const QString& path)
{
    const QByteArray bytes = readSourceFile(path);
    std::string_view rest(bytes.constData(), std::size_t(bytes.size()));
    // The mark is dropped only at the very start of the file.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);

    Source source;
    qint64 number = 0;
    while (!rest.empty()) {
        // Blank lines are counted too, so the numbers in error places match the file's own line
        // numbers.
        ++number;
        const std::string_view bytesOfLine = nextLine(rest);
        const QString place = linePlace(path, number);
        const QString line = decodeText(bytesOfLine, place);
        if (line.trimmed().isEmpty())
            continue;
        // Only the first literal tab splits the line: later tabs, and the escaped "\t", stay in
        // the description.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            throw sourceError(place, QStringLiteral("sekme yok (\"başlık<SEKME>açıklama\" "
                                                    "bekleniyor)"));
        SourceEntry entry;
        entry.headword = line.left(tab);
        QString description = unescaped(QStringView(line).mid(tab + 1));
        if (looksLikeHtml(description)) {
            // "\n" breaks the line in HTML too, where a newline is only a space.
            entry.parts.append({Markup::Html, description.replace(u'\n', QStringLiteral("<br>"))});
        } else {
            entry.parts.append({Markup::PlainText, description});
        }
        entry.place = place;
        source.entries.append(std::move(entry));
    }
    return source;
}

} // namespace Import
