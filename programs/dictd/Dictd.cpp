#include "programs/dictd/Dictd.h"

#include "data/EngineError.h"

#include <QFile>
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

// Reads a headword as the index spells it: letters and digits only, in lower case, with the
// Turkish dotted and dotless i taken as one letter. next() gives the following letter or digit,
// or 0 at the end.
class IndexSpelling {
public:
    explicit IndexSpelling(QStringView headword)
        : m_text(headword)
    {
    }

    char32_t next()
    {
        while (m_at < m_text.size()) {
            char32_t c = m_text[m_at++].unicode();
            if (QChar::isHighSurrogate(c) && m_at < m_text.size() && m_text[m_at].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), m_text[m_at++].unicode());
            if (!QChar::isLetterOrNumber(c))
                continue;
            // Qt leaves İ as it is: its full lower case is two characters.
            return c == U'İ' || c == U'ı' ? U'i' : QChar::toLower(c);
        }
        return 0;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

bool sameIndexSpelling(QStringView one, QStringView other)
{
    IndexSpelling a(one);
    IndexSpelling b(other);
    for (;;) {
        const char32_t c = a.next();
        if (c != b.next())
            return false;
        if (c == 0)
            return true;
    }
}

// Whether a headword line can stand for the index's headword: it spells the same word and holds
// nothing but letters, digits, spaces, hyphens, apostrophes, full stops and commas that end a
// word. The dictionary's abbreviation expansion garbled some lines ("(colloq.)uial" for
// "colloquial", "actuar,y"); the index has them right.
bool standsForIndexHeadword(QStringView line, QStringView indexHeadword)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u',' ? i + 1 < line.size() && line.at(i + 1) != u' '
                      : !(c.isLetterOrNumber() || c.isMark() || c == u' ' || c == u'-' ||
                          c == u'\'' || c == u'.'))
            return false;
    }
    return sameIndexSpelling(line, indexHeadword);
}

// The part of speech of the rest of a headword line, " <part of speech>" without angle brackets
// inside.
std::optional<QStringView> partOfSpeechIn(QStringView rest)
{
    if (!rest.startsWith(u" <") || !rest.endsWith(u'>'))
        return std::nullopt;
    const QStringView inside = rest.sliced(2, rest.size() - 3);
    if (inside.contains(u'<') || inside.contains(u'>'))
        return std::nullopt;
    return inside;
}

// The first line of a definition, simplified, read as the headword line "headword
// /pronunciation/ <part of speech>": the headword is the shortest beginning that leaves the
// rest a pronunciation without slashes inside and a part of speech, each optional and after a
// space. It is the headword line when it carries a pronunciation or a part of speech, or is the
// index's headword alone.
class HeadLine {
public:
    HeadLine(const QString& indexHeadword, const QString& firstLine)
        : m_indexHeadword(indexHeadword)
        , m_headword(firstLine)
    {
        for (qsizetype space = firstLine.indexOf(u' '); space >= 0;
             space = firstLine.indexOf(u' ', space + 1)) {
            if (readRest(QStringView(firstLine).sliced(space))) {
                m_headword = QStringView(firstLine).first(space);
                break;
            }
        }
        m_isHeadLine = m_pronunciation || m_partOfSpeech ||
                       firstLine.compare(indexHeadword, Qt::CaseInsensitive) == 0;
    }

    bool isHeadLine() const { return m_isHeadLine; }

    // The line's headword when it stands for the index's, else the index's.
    QString headword() const
    {
        if (m_isHeadLine && standsForIndexHeadword(m_headword, m_indexHeadword))
            return m_headword.toString();
        return m_indexHeadword;
    }
    QString pronunciation() const { return m_pronunciation.value_or(QStringView()).toString(); }
    QString partOfSpeech() const
    {
        return m_partOfSpeech.value_or(QStringView()).trimmed().toString();
    }

private:
    // Takes the rest after the headword when it is " /pronunciation/", " <part of speech>" or
    // both in this order.
    bool readRest(QStringView rest)
    {
        if (rest.startsWith(u" /")) {
            const qsizetype close = rest.indexOf(u'/', 2);
            if (close < 0)
                return false;
            const QStringView after = rest.sliced(close + 1);
            const std::optional<QStringView> partOfSpeech = partOfSpeechIn(after);
            if (!after.isEmpty() && !partOfSpeech)
                return false;
            m_pronunciation = rest.sliced(1, close);
            m_partOfSpeech = partOfSpeech;
            return true;
        }
        m_partOfSpeech = partOfSpeechIn(rest);
        return m_partOfSpeech.has_value();
    }

    const QString& m_indexHeadword;
    QStringView m_headword;
    std::optional<QStringView> m_pronunciation;
    std::optional<QStringView> m_partOfSpeech;
    bool m_isHeadLine = false;
};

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
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = line.simplified();
    lines.removeAll(QString());

    Definition definition;
    definition.headword = indexHeadword;
    if (lines.isEmpty())
        return definition;

    const HeadLine head(indexHeadword, lines.first());
    if (head.isHeadLine()) {
        definition.headword = head.headword();
        definition.pronunciation = head.pronunciation();
        definition.partOfSpeech = head.partOfSpeech();
        lines.removeFirst();
    }
    definition.lines = lines;
    return definition;
}

QString definedHeadword(const QString& indexHeadword, QStringView text)
{
    for (const QStringView line : text.tokenize(u'\n')) {
        const QString simplified = line.toString().simplified();
        if (!simplified.isEmpty())
            return HeadLine(indexHeadword, simplified).headword();
    }
    return indexHeadword;
}

} // namespace Dictd
