/*
 * Reads a dictd dictionary into a Source. readIndex() parses the index into IndexLine records that
 * keep their line numbers for messages. readDefinitions() loads the data file uncompressed,
 * bounded by the farthest byte the index names. readDictd() cuts each definition out by offset and
 * length, decodes it, and turns every line except the information entries into one entry. The
 * markup is settled only after the loop, because the mime header entry may stand anywhere in the
 * index; it is then applied to every entry.
 */
#include "programs/import/DictdSource.h"

#include "programs/dictd/Dictd.h"
#include "programs/import/Dictzip.h"
#include "programs/import/SourceError.h"
#include "programs/import/SourceFile.h"
#include "programs/import/StrictUtf8.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace Import {
namespace {

// line is the 1-based line number in the index file; offset and length are already decoded.
struct IndexLine {
    qint64 line = 0;
    QString headword;
    // The fourth field gave the headword as written.
    bool written = false;
    qint64 offset = 0;
    qint64 length = 0;
};

bool isInformationEntry(const QString& headword)
{
    return headword.startsWith(QLatin1String("00database")) ||
           headword.startsWith(QLatin1String("00-database-"));
}

bool isMimeHeaderEntry(const QString& headword)
{
    return headword == QLatin1String("00databasemimeheader") ||
           headword == QLatin1String("00-database-mime-header");
}

std::vector<IndexLine> readIndex(const QString& path)
{
    const QByteArray bytes = readSourceFile(path);
    std::vector<IndexLine> lines;
    qsizetype start = 0;
    qint64 number = 0;
    while (start < bytes.size()) {
        // Every line is counted, blank ones too, so the numbers in messages match the file.
        ++number;
        const qsizetype end = bytes.indexOf('\n', start);
        const auto place = [&path, number] {
            return linePlace(path, number);
        };
        // dictfmt ends every line; a last line without its end was cut off, and its length
        // may have lost digits.
        if (end < 0)
            throw sourceError(place(), QStringLiteral("dizin satırın ortasında bitiyor (kesik)"));
        std::string_view text(bytes.constData() + start, std::size_t(end - start));
        start = end + 1;
        // Lines ending in CRLF are read like lines ending in LF.
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        const QString line = decodeText(text, place);
        if (QStringView(line).trimmed().isEmpty())
            continue;
        // A fifth field is kept only so that a line with too many fields fails the check below.
        QStringView fields[5];
        qsizetype count = 0;
        for (const QStringView field : QStringView(line).tokenize(u'\t')) {
            if (count == qsizetype(std::size(fields)))
                break;
            fields[count++] = field;
        }
        // Fewer than three fields give no numbers and take the same error. For example, offset
        // "BA" decodes to 64 and length "B" to 1.
        const std::optional<qint64> offset =
            count >= 3 ? Dictd::decodeNumber(fields[1]) : std::nullopt;
        const std::optional<qint64> length =
            count >= 3 ? Dictd::decodeNumber(fields[2]) : std::nullopt;
        if (count > 4 || !offset || !length)
            throw sourceError(entryName(place(), fields[0].toString()),
                              QStringLiteral("dizin satırı \"başlık<SEKME>konum<SEKME>uzunluk\" "
                                             "biçiminde değil"));
        // With four fields, the fourth replaces the headword and is marked as written.
        const bool written = count == 4;
        lines.push_back(
            {number, (written ? fields[3] : fields[0]).toString(), written, *offset, *length});
    }
    return lines;
}

// The definitions, uncompressed; a damaged chunk is named by the first entry whose bytes it held.
QByteArray readDefinitions(const QString& indexPath, const QString& dataPath,
                           const std::vector<IndexLine>& index)
{
    // An empty index gives 0.
    qint64 farthestEnd = 0;
    for (const IndexLine& entry : index)
        farthestEnd = std::max(farthestEnd, entry.offset + entry.length);
    try {
        return readDataFile(dataPath, indexedDataLimit(farthestEnd));
    } catch (const CompressedDataFault& fault) {
        for (const IndexLine& entry : index) {
            // The damaged entry named is the first in index order whose bytes reach past the
            // fault. A negative offset, as for faults in the trailer or the chunk table, names no
            // entry and falls through to the plain message.
            if (fault.offset >= 0 && entry.offset + entry.length > fault.offset)
                throw sourceError(dataPath,
                                  QStringLiteral("%1; okunamayan ilk girdi: %2")
                                      .arg(fault.fault, entryName(linePlace(indexPath, entry.line),
                                                                  entry.headword)));
        }
        throw sourceError(dataPath, fault.fault);
    }
}

} // namespace

Source readDictd(const QString& indexPath, const QString& dataPath)
{
    const std::vector<IndexLine> index = readIndex(indexPath);
    const QByteArray data = readDefinitions(indexPath, dataPath, index);

    // The static expression is compiled once, and it matches the content type anywhere in the
    // header text, in any case.
    static const QRegularExpression htmlContentType(QStringLiteral("content-type:\\s*text/html"),
                                                    QRegularExpression::CaseInsensitiveOption);
    Source source;
    source.entries.reserve(qsizetype(index.size()));
    Markup markup = Markup::PlainText;
    for (const IndexLine& entry : index) {
        const auto place = [&indexPath, &entry] {
            return entryName(linePlace(indexPath, entry.line), entry.headword);
        };
        // Checked against the data that was actually read, which may be shorter than the index
        // expects.
        if (entry.offset + entry.length > data.size())
            throw sourceError(place(), QStringLiteral("konum %1 ve uzunluk %2 verinin sonunu "
                                                      "aşıyor (%3 bayt: %4)")
                                           .arg(entry.offset)
                                           .arg(entry.length)
                                           .arg(data.size())
                                           .arg(dataPath));
        QString text = decodeText(
            std::string_view(data.constData() + entry.offset, std::size_t(entry.length)), place);
        // Information entries are decoded before they are skipped, so invalid UTF-8 in them still
        // throws.
        if (isInformationEntry(entry.headword)) {
            if (isMimeHeaderEntry(entry.headword) && text.contains(htmlContentType))
                markup = Markup::Html;
            continue;
        }
        SourceEntry row;
        // A written headword is kept as it stands; otherwise definedHeadword() may take the
        // spelling from the definition's first line.
        row.headword =
            entry.written ? entry.headword : Dictd::definedHeadword(entry.headword, text);
        row.parts.append({Markup::PlainText, std::move(text)});
        row.place = linePlace(indexPath, entry.line);
        source.entries.append(std::move(row));
    }
    // Every entry has exactly one part, added as plain text above, so first() always exists here.
    if (markup == Markup::Html) {
        for (SourceEntry& entry : source.entries)
            entry.parts.first().markup = Markup::Html;
    }
    return source;
}

} // namespace Import
