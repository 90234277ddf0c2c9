/*
 * Reads a StarDict dictionary in three steps, each needing the one before. The .ifo gives the
 * counts, the offset width and an optional type sequence. The index gives each headword with the
 * offset and size of its data. The data file is then read whole and sliced per record. FieldReader
 * splits each slice into fields, keeps the text types as entry parts and counts the other types in
 * a hash shared by all entries, which becomes one warning per type. Every fault throws a
 * sourceError naming the file and, where known, the record and headword.
 */
#include "programs/import/StarDictSource.h"

#include "programs/import/Dictzip.h"
#include "programs/import/SourceError.h"
#include "programs/import/SourceFile.h"
#include "programs/import/StrictUtf8.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace Import {
namespace {

// It is compared with the whole first line, after a UTF-8 byte order mark and a trailing carriage
// return are removed.
const QString ifoMagic = QStringLiteral("StarDict's dict ifo file");
// The types whose fields hold UTF-8 text that a description can show.
const QString textTypes = QStringLiteral("mtgh");

// Only A-Z and a-z are accepted, because the case of a type letter decides how FieldReader finds
// the end of its field.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// wordCount and indexFileSize are checked against the index as read. offsetBytes is 4 or 8. An
// empty typeSequence means each field carries its own type byte.
struct Info {
    qint64 wordCount = 0;
    qint64 indexFileSize = 0;
    int offsetBytes = 4;
    QString typeSequence;
};

// record counts from 1 in index order and names the entry in messages.
struct IndexRecord {
    qint64 record = 0;
    QString headword;
    qint64 offset = 0;
    qint64 size = 0;
};

// Drops the four characters of ".ifo", an ending that readStarDict requires first: "a.ifo" with
// ".idx" gives "a.idx".
QString fileBeside(const QString& ifoPath, const QString& suffix)
{
    return ifoPath.chopped(4) + suffix;
}

// A missing key is a fault, and so is a value that toLongLong cannot read in full (empty or "12a")
// or a negative one.
qint64 requiredNumber(const QMap<QString, QString>& values, const QString& key,
                      const QString& ifoPath)
{
    if (!values.contains(key))
        throw sourceError(ifoPath, QStringLiteral("\"%1\" satırı yok").arg(key));
    bool ok = false;
    const qint64 value = values.value(key).toLongLong(&ok);
    if (!ok || value < 0)
        throw sourceError(
            ifoPath,
            QStringLiteral("\"%1=%2\" geçerli bir sayı değil").arg(key, values.value(key)));
    return value;
}

Info readInfo(const QString& ifoPath)
{
    const QByteArray bytes = readSourceFile(ifoPath);
    // The file is split as raw bytes, so each line is decoded with its own place.
    std::string_view rest(bytes.constData(), std::size_t(bytes.size()));
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    // Each line is checked on its own, so that a fault is named by its line.
    QStringList lines;
    // The loop always appends at least one line, so lines.first() exists: an empty file gives one
    // empty line, which fails the magic check. A final newline leaves an empty last line, which is
    // skipped as blank.
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.append(decodeText(line, linePlace(ifoPath, lines.size() + 1)));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    if (lines.first() != ifoMagic)
        throw sourceError(
            linePlace(ifoPath, 1),
            QStringLiteral("StarDict .ifo dosyası değil (ilk satır \"%1\" olmalı)").arg(ifoMagic));
    QMap<QString, QString> values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        // -1 (no '=') and 0 (empty key) are both refused. A repeated key keeps its last value,
        // since QMap::insert replaces.
        const qsizetype equals = lines[i].indexOf(u'=');
        if (equals <= 0)
            throw sourceError(linePlace(ifoPath, i + 1),
                              QStringLiteral("\"anahtar=değer\" biçiminde değil"));
        values.insert(lines[i].left(equals).trimmed(), lines[i].mid(equals + 1).trimmed());
    }

    // A missing version reads as an empty string and is refused.
    const QString version = values.value(QStringLiteral("version"));
    if (version != QLatin1String("2.4.2") && version != QLatin1String("3.0.0"))
        throw sourceError(ifoPath, QStringLiteral("desteklenmeyen sürüm \"version=%1\" (2.4.2 ya "
                                                  "da 3.0.0 olmalı)")
                                       .arg(version));
    Info info;
    info.wordCount = requiredNumber(values, QStringLiteral("wordcount"), ifoPath);
    info.indexFileSize = requiredNumber(values, QStringLiteral("idxfilesize"), ifoPath);
    // An absent idxoffsetbits means 32, and 64 is allowed only with version 3.0.0, so offsetBytes
    // is 32/8 = 4 or 64/8 = 8.
    const QString offsetBits = values.value(QStringLiteral("idxoffsetbits"), QStringLiteral("32"));
    if (offsetBits != QLatin1String("32") &&
        !(offsetBits == QLatin1String("64") && version == QLatin1String("3.0.0")))
        throw sourceError(ifoPath, QStringLiteral("geçersiz \"idxoffsetbits=%1\"").arg(offsetBits));
    info.offsetBytes = offsetBits.toInt() / 8;
    info.typeSequence = values.value(QStringLiteral("sametypesequence"));
    for (const QChar type : std::as_const(info.typeSequence)) {
        if (!isAsciiLetter(type))
            throw sourceError(
                ifoPath, QStringLiteral("geçersiz \"sametypesequence=%1\"").arg(info.typeSequence));
    }
    return info;
}

// Any width other than 8 reads four bytes.
quint64 bigEndian(const char* p, int bytes)
{
    return bytes == 8 ? qFromBigEndian<quint64>(p) : qFromBigEndian<quint32>(p);
}

std::vector<IndexRecord> readIndex(const QString& ifoPath, const Info& info, QString& indexPath)
{
    // indexPath goes back to the caller for record places. The plain .idx is preferred; .idx.gz is
    // used only when the plain file is absent.
    indexPath = fileBeside(ifoPath, QStringLiteral(".idx"));
    if (!QFileInfo::exists(indexPath) && QFileInfo::exists(indexPath + QStringLiteral(".gz")))
        indexPath += QStringLiteral(".gz");
    QByteArray bytes;
    try {
        // idxfilesize is the inflate limit, so a compressed index that grows past the declared
        // size stops as a fault reported against the index file.
        bytes = readDataFile(
            indexPath, {info.indexFileSize, QStringLiteral(".ifo dosyasındaki \"idxfilesize\"")});
    } catch (const CompressedDataFault& fault) {
        throw sourceError(indexPath, fault.fault);
    }

    std::vector<IndexRecord> records;
    qsizetype at = 0;
    // Each record is a NUL-terminated UTF-8 headword, then a big-endian offset of offsetBytes and
    // a four-byte size; with 4-byte offsets, "kitap" takes 6 + 8 = 14 bytes.
    while (at < bytes.size()) {
        const qint64 number = qint64(records.size()) + 1;
        const QString place = recordPlace(indexPath, number);
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            throw sourceError(place, QStringLiteral("dizin başlığın ortasında bitiyor (kesik)"));
        const QString headword =
            decodeText(std::string_view(bytes.constData() + at, std::size_t(end - at)), place);
        at = end + 1;
        // Both numbers are bounds-checked first, so a cut record throws instead of reading past
        // the buffer.
        if (at + info.offsetBytes + 4 > bytes.size())
            throw sourceError(entryName(place, headword),
                              QStringLiteral("dizin kaydın ortasında bitiyor (kesik)"));
        const quint64 offset = bigEndian(bytes.constData() + at, info.offsetBytes);
        const quint64 size = bigEndian(bytes.constData() + at + info.offsetBytes, 4);
        at += info.offsetBytes + 4;
        // With the offset at most half of qint64's maximum and the size below 2^32, the later sums
        // of offset + size cannot overflow.
        if (offset > quint64(std::numeric_limits<qint64>::max() / 2))
            throw sourceError(entryName(place, headword),
                              QStringLiteral("konum %1 geçersiz").arg(offset));
        records.push_back({number, headword, qint64(offset), qint64(size)});
    }
    // This is checked on the bytes as read or inflated, so a compressed index that inflates to
    // fewer bytes than declared passes the limit but fails here.
    if (bytes.size() != info.indexFileSize)
        throw sourceError(indexPath, QStringLiteral("dosya %1 bayt, .ifo dosyasındaki "
                                                    "\"idxfilesize\" %2 bayt diyor")
                                         .arg(bytes.size())
                                         .arg(info.indexFileSize));
    if (qint64(records.size()) != info.wordCount)
        throw sourceError(indexPath, QStringLiteral("%1 kayıt var, .ifo dosyasındaki \"wordcount\" "
                                                    "%2 diyor")
                                         .arg(records.size())
                                         .arg(info.wordCount));
    return records;
}

// The data of a damaged dictzip chunk is named by the first record whose bytes it held.
QByteArray readData(const QString& ifoPath, const std::vector<IndexRecord>& records,
                    const QString& indexPath, QString& dataPath)
{
    // Same rule as the index: .dict first, and .dict.dz only when .dict is absent. dataPath goes
    // back to the caller for messages.
    dataPath = fileBeside(ifoPath, QStringLiteral(".dict"));
    if (!QFileInfo::exists(dataPath) && QFileInfo::exists(dataPath + QStringLiteral(".dz")))
        dataPath += QStringLiteral(".dz");
    // The farthest byte any record needs becomes the inflate limit: records (0, 10) and (10, 5)
    // give 15.
    qint64 farthestEnd = 0;
    for (const IndexRecord& record : records)
        farthestEnd = std::max(farthestEnd, record.offset + record.size);
    try {
        return readDataFile(dataPath, indexedDataLimit(farthestEnd));
    } catch (const CompressedDataFault& fault) {
        for (const IndexRecord& record : records) {
            // Names the first record in index order whose bytes end past the fault offset: with a
            // fault at 12 and those records, that is the one at 10. A negative offset names no
            // entry.
            if (fault.offset >= 0 && record.offset + record.size > fault.offset)
                throw sourceError(
                    dataPath, QStringLiteral("%1; okunamayan ilk girdi: %2")
                                  .arg(fault.fault, entryName(recordPlace(indexPath, record.record),
                                                              record.headword)));
        }
        throw sourceError(dataPath, fault.fault);
    }
}

// Splits an entry's data into its fields; types without text are counted in `skipped`.
class FieldReader {
public:
    // place and skipped are held by reference and must outlive the reader; readStarDict makes one
    // reader per entry and shares skipped across all of them.
    FieldReader(std::string_view data, const QString& place, QHash<QChar, qint64>& skipped)
        : m_data(data)
        , m_place(place)
        , m_skipped(skipped)
    {
    }

    QList<EntryPart> read(const QString& typeSequence)
    {
        if (typeSequence.isEmpty()) {
            // Each field begins with its type.
            while (!m_data.empty()) {
                // The type byte is taken as Latin-1; any byte that is not an ASCII letter, zero
                // included, is refused in field().
                const QChar type = QLatin1Char(m_data.front());
                m_data.remove_prefix(1);
                field(type, false);
            }
        } else {
            // The types are given once; the last field has no end mark nor size.
            for (qsizetype i = 0; i < typeSequence.size(); ++i)
                field(typeSequence.at(i), i == typeSequence.size() - 1);
        }
        return m_parts;
    }

private:
    // Lower-case types end at a NUL, and upper-case ones carry a four-byte big-endian size first.
    // For the last type of a sametypesequence, a lower-case field may lack its NUL and an
    // upper-case field takes all that remains.
    void field(QChar type, bool last)
    {
        std::string_view bytes;
        const char16_t code = type.unicode();
        if (code >= u'a' && code <= u'z') {
            const std::size_t end = m_data.find('\0');
            if (end == std::string_view::npos && !last)
                throw sourceError(m_place, QStringLiteral("\"%1\" alanının sonu yok").arg(type));
            bytes = m_data.substr(0, end);
            m_data.remove_prefix(end == std::string_view::npos ? m_data.size() : end + 1);
        } else if (code >= u'A' && code <= u'Z') {
            if (last) {
                bytes = m_data;
                m_data = {};
            } else {
                if (m_data.size() < 4)
                    throw sourceError(m_place,
                                      QStringLiteral("\"%1\" alanının boyu eksik").arg(type));
                const quint32 size = qFromBigEndian<quint32>(m_data.data());
                // The check subtracts 4 from m_data.size(), which the check above keeps from
                // wrapping, rather than adding 4 to a size that may be near 2^32.
                if (m_data.size() - 4 < size)
                    throw sourceError(
                        m_place, QStringLiteral("\"%1\" alanı kaydın sonunu aşıyor").arg(type));
                bytes = m_data.substr(4, size);
                m_data.remove_prefix(4 + size);
            }
        } else {
            throw sourceError(m_place,
                              QStringLiteral("geçersiz alan türü (bayt %1)").arg(type.unicode()));
        }
        // The field's bytes are consumed either way, so the next field starts in the right place;
        // only m, t, g and h become parts.
        if (!textTypes.contains(type)) {
            ++m_skipped[type];
            return;
        }
        const Markup markup = type == u'g'   ? Markup::Pango
                              : type == u'h' ? Markup::Html
                                             : Markup::PlainText;
        // Invalid UTF-8 or a zero byte in a text field throws with the entry's place.
        m_parts.append({markup, decodeText(bytes, m_place)});
    }

    std::string_view m_data;
    const QString& m_place;
    QHash<QChar, qint64>& m_skipped;
    QList<EntryPart> m_parts;
};

} // namespace

Source readStarDict(const QString& ifoPath)
{
    // fileBeside relies on this ending to find the .idx and .dict files.
    if (!ifoPath.endsWith(QLatin1String(".ifo")))
        throw sourceError(ifoPath, QStringLiteral("StarDict sözlüğü .ifo dosyasıyla verilmeli"));
    const Info info = readInfo(ifoPath);
    QString indexPath;
    const std::vector<IndexRecord> records = readIndex(ifoPath, info, indexPath);
    QString dataPath;
    const QByteArray data = readData(ifoPath, records, indexPath, dataPath);

    Source source;
    QHash<QChar, qint64> skipped;
    for (const IndexRecord& record : records) {
        const QString place = entryName(recordPlace(indexPath, record.record), record.headword);
        // This sum cannot overflow, because readIndex limits the offset. It catches a plain .dict
        // that is shorter than the index says, entry by entry.
        if (record.offset + record.size > data.size())
            throw sourceError(place, QStringLiteral("konum %1 ve boy %2 verinin sonunu aşıyor "
                                                    "(%3 bayt: %4)")
                                         .arg(record.offset)
                                         .arg(record.size)
                                         .arg(data.size())
                                         .arg(dataPath));
        const std::string_view bytes(data.constData() + record.offset, std::size_t(record.size));
        SourceEntry entry;
        entry.headword = record.headword;
        entry.parts = FieldReader(bytes, place, skipped).read(info.typeSequence);
        // The stored place leaves the headword out; the error place above includes it through
        // entryName.
        entry.place = recordPlace(indexPath, record.record);
        source.entries.append(std::move(entry));
    }
    // QHash order is arbitrary, so the types are sorted by code, upper case before lower, to give
    // the warnings a fixed order.
    QList<QChar> types = skipped.keys();
    std::sort(types.begin(), types.end());
    for (const QChar type : types)
        source.warnings.append(
            QStringLiteral("%1: \"%2\" türündeki %3 alan alınmadı (yalnız m, t, "
                           "g ve h türleri metin olarak alınır)")
                .arg(dataPath, QString(type), QString::number(skipped.value(type))));
    return source;
}

} // namespace Import
