/*
 * Builds small dictd, StarDict and gzip/dictzip source files in memory, byte by byte, and writes
 * them to disk for the importer tests to read. writeDictd and writeStarDict lay entries out one
 * after another in a data blob and record each entry's offset and size in an index. When
 * compression is asked for, the blob goes through dictzip. dictzip keeps a single raw-deflate
 * stream across chunks, fully flushed after each chunk, so any chunk can be inflated on its own.
 * dictzipChunk reads that header back so tests can damage one chunk in place. checksum lets tests
 * compare a file's bytes before and after a run.
 */
#include "tests/unit/programs/import/SourceFixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace SourceFixtures {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Returns false when the file cannot be opened or fewer bytes are written than given.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray indexNumber(qint64 value)
{
    // Digit i is the character for value i, so A is 0 and / is 63.
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    // The do-while writes "A" for 0. Example: 142 is 2*64 + 14, so 'O' is prepended first, then
    // 'C', giving "CO".
    do {
        out.prepend(digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

namespace {

void appendLe16(QByteArray& out, quint16 value)
{
    // Low byte first, as every gzip and dictzip header field is little-endian.
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

void appendLe32(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void appendBe32(QByteArray& out, quint32 value)
{
    // High byte first, as StarDict index offsets and sizes are stored big-endian.
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Compresses one piece with the given flush; the stream goes on across pieces.
QByteArray deflatePiece(z_stream& stream, const QByteArray& data, int flush)
{
    // The buffer is sized from deflateBound plus slack so that one deflate call can emit the whole
    // piece; the tail that was not written is cut off afterwards.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.truncate(out.size() - qsizetype(stream.avail_out));
    return out;
}

} // namespace

QByteArray dictzip(const QByteArray& data, int chunkLength)
{
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib or gzip wrapper, because dictzip writes
    // its own gzip header below.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QList<QByteArray> chunks;
    // Z_FULL_FLUSH ends each chunk on a byte boundary and resets the compression history, which is
    // what lets a reader start inflating at any chunk. Empty data yields no chunks, only the final
    // block.
    for (qsizetype at = 0; at < data.size(); at += chunkLength)
        chunks.append(deflatePiece(stream, data.mid(at, chunkLength), Z_FULL_FLUSH));
    // An empty Z_FINISH piece closes the stream. It is not counted in the chunk table and follows
    // the last listed chunk.
    const QByteArray finalBlock = deflatePiece(stream, QByteArray(), Z_FINISH);
    deflateEnd(&stream);

    QByteArray extra = "RA";
    // The subfield length covers version, chunk length and count (6 bytes) plus 2 bytes per chunk
    // size. Every size and the count are cast to 16 bits, so each must fit.
    appendLe16(extra, quint16(6 + 2 * chunks.size()));
    appendLe16(extra, 1);
    appendLe16(extra, quint16(chunkLength));
    appendLe16(extra, quint16(chunks.size()));
    for (const QByteArray& chunk : chunks)
        appendLe16(extra, quint16(chunk.size()));

    QByteArray file = QByteArray::fromHex("1f8b08") + char(0x04 | 0x08); // FEXTRA, FNAME
    // Modification time of zero.
    appendLe32(file, 0);
    file.append(char(2)).append(char(3)); // best compression, Unix
    appendLe16(file, quint16(extra.size()));
    file += extra;
    file += QByteArray("fixture.dict", 13); // with its zero byte
    for (const QByteArray& chunk : chunks)
        file += chunk;
    file += finalBlock;
    // The gzip trailer: CRC-32 of the uncompressed data, then its length.
    appendLe32(file, quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()),
                                   uInt(data.size()))));
    appendLe32(file, quint32(data.size()));
    return file;
}

std::pair<qsizetype, qsizetype> dictzipChunk(const QByteArray& file, int chunk)
{
    // XLEN sits at offset 10, right after the fixed 10-byte gzip header. This reading assumes the
    // layout written by dictzip above, with "RA" as the first extra subfield and a file name
    // present.
    const qsizetype extraLength = qFromLittleEndian<quint16>(file.constData() + 10);
    const char* table = file.constData() + 12 + 4; // after "RA" and the field's length
    // Within the table, version is at +0, chunk length at +2, the count at +4 and the sizes from
    // +6.
    const int count = qFromLittleEndian<quint16>(table + 4);
    qsizetype at = 12 + extraLength;
    // Skips the zero-terminated file name, so `at` lands on the first compressed chunk.
    at = file.indexOf('\0', at) + 1; // the file name
    for (int i = 0; i < count; ++i) {
        const qsizetype size = qFromLittleEndian<quint16>(table + 6 + 2 * i);
        if (i == chunk)
            return {at, size};
        at += size;
    }
    // A chunk number at or past the count gives offset -1.
    return {-1, 0};
}

bool writeDictd(const QString& base, const QList<DictdEntry>& entries, bool compressed,
                const QByteArray& mimeHeader, int chunkLength)
{
    QList<DictdEntry> all = {{"00-database-info", "A fixture written by the test.\n"},
                             {"00-database-short", "Fixture\n"},
                             {"00-database-utf8", "\n"}};
    if (!mimeHeader.isEmpty())
        all.append({"00-database-mime-header", mimeHeader});
    all += entries;
    QByteArray data;
    QByteArray index;
    for (const DictdEntry& entry : all) {
        // Each line is headword, offset and length in the uncompressed data, and optionally the
        // written form, all tab-separated. Offsets are taken before each definition is appended.
        index += entry.headword + '\t' + indexNumber(data.size()) + '\t' +
                 indexNumber(entry.definition.size()) +
                 (entry.written.isEmpty() ? QByteArray() : '\t' + entry.written) + '\n';
        data += entry.definition;
    }
    return writeFile(base + QStringLiteral(".index"), index) &&
           (compressed ? writeFile(base + QStringLiteral(".dict.dz"), dictzip(data, chunkLength))
                       : writeFile(base + QStringLiteral(".dict"), data));
}

QByteArray starDictInfo(qint64 wordCount, qint64 indexSize, const StarDictOptions& options)
{
    QByteArray info = "StarDict's dict ifo file\nversion=" + options.version +
                      "\nbookname=Fixture\nwordcount=" + QByteArray::number(wordCount) +
                      "\nidxfilesize=" + QByteArray::number(indexSize) + '\n';
    // idxoffsetbits is written only when it differs from the 32-bit default.
    if (options.offsetBits != 32)
        info += "idxoffsetbits=" + QByteArray::number(options.offsetBits) + '\n';
    if (!options.sameTypeSequence.isEmpty())
        info += "sametypesequence=" + options.sameTypeSequence + '\n';
    // Declares one synonym, matching the single record that writeStarDict puts in the .syn file.
    info += "synwordcount=1\n";
    return info;
}

QByteArray starDictRecord(const QByteArray& headword, quint64 offset, quint32 size, int offsetBits)
{
    QByteArray record = headword + '\0';
    // With 64-bit offsets the high half comes first. Example: "kuş" at 109 with size 6 becomes
    // "kuş", a zero byte, 00 00 00 6D, then 00 00 00 06.
    if (offsetBits == 64)
        appendBe32(record, quint32(offset >> 32));
    appendBe32(record, quint32(offset));
    appendBe32(record, size);
    return record;
}

bool writeStarDict(const QString& base, const QList<StarDictEntry>& entries,
                   const StarDictOptions& options)
{
    QByteArray data;
    QByteArray index;
    for (const StarDictEntry& entry : entries) {
        QByteArray bytes;
        for (qsizetype i = 0; i < entry.fields.size(); ++i) {
            const StarDictField& field = entry.fields[i];
            const bool last = i == entry.fields.size() - 1;
            // Without a type sequence each field carries its own type letter.
            if (options.sameTypeSequence.isEmpty())
                bytes += field.type;
            // Lowercase types are zero-terminated text and other types are prefixed by a
            // big-endian size. Under a type sequence the last field has neither, since the
            // record's size marks its end. Example: çiçek is 'm', 107 text bytes and a zero byte,
            // 109 in all.
            if (field.type >= 'a' && field.type <= 'z') {
                bytes += field.data;
                if (!(last && !options.sameTypeSequence.isEmpty()))
                    bytes += '\0';
            } else {
                if (!(last && !options.sameTypeSequence.isEmpty()))
                    appendBe32(bytes, quint32(field.data.size()));
                bytes += field.data;
            }
        }
        // Each record points at the entry's offset in the uncompressed data.
        index += starDictRecord(entry.headword, quint64(data.size()), quint32(bytes.size()),
                                options.offsetBits);
        data += bytes;
    }
    const QByteArray syn =
        entries.isEmpty() ? QByteArray() : QByteArray("another name") + '\0' + QByteArray(4, 0);
    return writeFile(base + QStringLiteral(".ifo"),
                     starDictInfo(entries.size(), index.size(), options)) &&
           (options.compressedIndex ? writeFile(base + QStringLiteral(".idx.gz"), gzip(index))
                                    : writeFile(base + QStringLiteral(".idx"), index)) &&
           writeFile(base + QStringLiteral(".syn"), syn) &&
           (options.compressed ? writeFile(base + QStringLiteral(".dict.dz"), dictzip(data, 64))
                               : writeFile(base + QStringLiteral(".dict"), data));
}

QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write the gzip header and trailer itself.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray out = deflatePiece(stream, data, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

QByteArray checksum(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace SourceFixtures
