#include "programs/dictd/Dictd.h"

#include "data/EngineError.h"

#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

#include <new>

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+')
        return 62;
    if (u == u'/')
        return 63;
    return -1;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// A headword as the index spells it: letters and digits only, in lower case, with the Turkish
// dotted and dotless i taken as one letter.
QString indexSpelling(const QString& headword)
{
    QString spelling;
    for (const char32_t c : headword.toUcs4()) {
        if (!QChar::isLetterOrNumber(c))
            continue;
        // Qt leaves İ as it is: its full lower case is two characters.
        const char32_t lower = c == U'İ' || c == U'ı' ? U'i' : QChar::toLower(c);
        spelling.append(QString::fromUcs4(&lower, 1));
    }
    return spelling;
}

// Whether a headword line can stand for the index's headword: it spells the same word and holds
// nothing but letters, digits, spaces, hyphens, apostrophes, full stops and commas that end a
// word. The dictionary's abbreviation expansion garbled some lines ("(colloq.)uial" for
// "colloquial", "actuar,y"); the index has them right.
bool standsForIndexHeadword(const QString& line, const QString& indexHeadword)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u',' ? i + 1 < line.size() && line.at(i + 1) != u' '
                      : !(c.isLetterOrNumber() || c.isMark() || c == u' ' || c == u'-' ||
                          c == u'\'' || c == u'.'))
            return false;
    }
    return indexSpelling(line) == indexSpelling(indexHeadword);
}

} // namespace

namespace Dictd {

std::optional<qint64> decodeNumber(QStringView digits)
{
    // Ten digits hold 60 bits; nothing in a real index comes near.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 64 + digit;
    }
    return value;
}

QByteArray gunzip(const QByteArray& compressed, qint64 limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    QByteArray out;
    char buffer[64 * 1024];
    int rc = Z_OK;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (out.size() > limit) {
            inflateEnd(&stream);
            throw GzipFault{out.size(), false, true};
        }
        if (rc == Z_STREAM_END && stream.avail_in > 0 && inflateReset(&stream) == Z_OK)
            continue; // another gzip member follows
        if (rc != Z_OK)
            break;
    }
    inflateEnd(&stream);
    // Z_BUF_ERROR means the input ended inside a member.
    if (rc != Z_STREAM_END)
        throw GzipFault{out.size(), rc == Z_BUF_ERROR};
    return out;
}

QList<Entry> read(const QString& indexPath, const QString& dictPath)
{
    const QString index = QString::fromUtf8(readFile(indexPath));
    QByteArray definitions;
    try {
        definitions = gunzip(readFile(dictPath));
    } catch (const GzipFault&) {
        throw EngineError(QStringLiteral("%1: Corrupt or truncated gzip data").arg(dictPath));
    }

    QList<Entry> entries;
    int lineNumber = 0;
    for (const QStringView line : QStringView(index).split(u'\n')) {
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        const qint64 offset = fields.size() == 3 ? decodeNumber(fields[1]).value_or(-1) : -1;
        const qint64 length =
            fields.size() == 3 ? decodeNumber(fields[2].trimmed()).value_or(-1) : -1;
        if (offset < 0 || length < 0 || offset + length > definitions.size())
            throw EngineError(
                QStringLiteral("%1:%2: malformed index line").arg(indexPath).arg(lineNumber));
        if (fields[0].startsWith(u"00database"))
            continue;
        entries.append(
            {fields[0].toString(), QString::fromUtf8(definitions.constData() + offset, length)});
    }
    return entries;
}

Definition parseDefinition(const QString& indexHeadword, const QString& text)
{
    static const QRegularExpression headLine(
        QStringLiteral("^(.*?)(?:\\s+(/[^/]*/))?(?:\\s+<([^<>]*)>)?$"));

    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = line.simplified();
    lines.removeAll(QString());

    Definition definition;
    definition.headword = indexHeadword;
    if (lines.isEmpty())
        return definition;

    const QRegularExpressionMatch match = headLine.match(lines.first());
    const bool marked = match.hasCaptured(2) || match.hasCaptured(3);
    if (marked || lines.first().compare(indexHeadword, Qt::CaseInsensitive) == 0) {
        if (standsForIndexHeadword(match.captured(1), indexHeadword))
            definition.headword = match.captured(1);
        definition.pronunciation = match.captured(2);
        definition.partOfSpeech = match.captured(3).trimmed();
        lines.removeFirst();
    }
    definition.lines = lines;
    return definition;
}

} // namespace Dictd
