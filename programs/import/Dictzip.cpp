#include "programs/import/Dictzip.h"

#include "programs/dictd/Dictd.h"

#include <QtEndian>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace Import {
namespace {

constexpr int TrailerSize = 8;
// Dictionaries compress three to five times; the room made before inflating stays below this.
constexpr int MaxReservedRatio = 32;

struct ChunkTable {
    qsizetype dataStart = 0;
    int chunkLength = 0;
    std::vector<quint16> chunkSizes;
};

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

[[noreturn]] void fail(qint64 offset, const QString& fault)
{
    throw CompressedDataFault{offset, fault};
}

[[noreturn]] void failTooLong(qint64 inflated, const InflateLimit& limit)
{
    fail(inflated, QStringLiteral("açılan veri %1 baytı aşıyor (%2)")
                       .arg(QString::number(limit.bytes), limit.setBy));
}

// Moves past a zero-terminated field of the header.
qsizetype skipString(const QByteArray& file, qsizetype at)
{
    const qsizetype end = file.indexOf('\0', at);
    if (end < 0)
        fail(0, QStringLiteral("gzip başlığı eksik"));
    return end + 1;
}

// The chunk table of the header's "RA" field, or nothing for a gzip file without one.
std::optional<ChunkTable> chunkTable(const QByteArray& file)
{
    if (file.size() < 10 + TrailerSize || quint8(file[0]) != 0x1F || quint8(file[1]) != 0x8B ||
        file[2] != 8)
        fail(0, QStringLiteral("gzip dosyası değil"));
    const quint8 flags = quint8(file[3]);
    qsizetype at = 10;
    std::optional<ChunkTable> table;
    if (flags & 0x04) { // FEXTRA: sub-fields of two letters, a length and the data
        if (at + 2 > file.size())
            fail(0, QStringLiteral("gzip başlığı eksik"));
        const qsizetype extraEnd = at + 2 + le16(file, at);
        if (extraEnd > file.size())
            fail(0, QStringLiteral("gzip başlığı eksik"));
        at += 2;
        while (at + 4 <= extraEnd) {
            const qsizetype length = le16(file, at + 2);
            const qsizetype data = at + 4;
            if (data + length > extraEnd)
                fail(0, QStringLiteral("gzip başlığının ek alanı bozuk"));
            if (file[at] == 'R' && file[at + 1] == 'A') {
                // Version 1, chunk length, chunk count, then the compressed size of each chunk.
                if (length < 6 || le16(file, data) != 1)
                    fail(0, QStringLiteral("dictzip parça tablosu bozuk"));
                const int count = le16(file, data + 4);
                if (length < 6 + 2 * count)
                    fail(0, QStringLiteral("dictzip parça tablosu bozuk"));
                ChunkTable chunks;
                chunks.chunkLength = le16(file, data + 2);
                if (chunks.chunkLength == 0)
                    fail(0, QStringLiteral("dictzip parça tablosu bozuk"));
                for (int i = 0; i < count; ++i)
                    chunks.chunkSizes.push_back(le16(file, data + 6 + 2 * i));
                table = std::move(chunks);
            }
            at = data + length;
        }
        at = extraEnd;
    }
    if (flags & 0x08) // FNAME
        at = skipString(file, at);
    if (flags & 0x10) // FCOMMENT
        at = skipString(file, at);
    if (flags & 0x02) // FHCRC
        at += 2;
    if (at > file.size() - TrailerSize)
        fail(0, QStringLiteral("gzip başlığı eksik"));
    if (table)
        table->dataStart = at;
    return table;
}

// One chunk as inflateChunk() leaves it.
struct InflatedChunk {
    qsizetype length = 0;
    bool whole = false;
    bool endsStream = false;
};

// Inflates the chunk of `size` bytes at `data` into `chunk`, which is one chunk length long.
InflatedChunk inflateChunk(z_stream& stream, const char* data, qsizetype size, QByteArray& chunk,
                           bool last)
{
    inflateReset(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = uInt(chunk.size());
    int rc = Z_OK;
    // Without room for more output zlib still reads the flush mark that ends the chunk, and
    // answers Z_BUF_ERROR when the chunk holds more than its length.
    while (rc == Z_OK && stream.avail_in > 0)
        rc = inflate(&stream, Z_SYNC_FLUSH);
    InflatedChunk inflated;
    inflated.length = chunk.size() - qsizetype(stream.avail_out);
    // Every chunk ends on a flush, all but the last one filling the chunk length.
    inflated.whole = stream.avail_in == 0 && (last ? rc == Z_OK || rc == Z_STREAM_END
                                                   : rc == Z_OK && inflated.length == chunk.size());
    inflated.endsStream = rc == Z_STREAM_END;
    return inflated;
}

// Reads the stream's final block from `at` on, where it must end the stream without output:
// whether it does; `at` moves past what zlib read.
bool inflateFinalBlock(z_stream& stream, const QByteArray& file, qsizetype& at, qsizetype dataEnd)
{
    char spare[64];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData() + at));
    stream.avail_in = uInt(dataEnd - at);
    stream.next_out = reinterpret_cast<Bytef*>(spare);
    stream.avail_out = sizeof spare;
    const bool ended =
        inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == sizeof spare;
    at = dataEnd - stream.avail_in;
    return ended;
}

QByteArray inflateChunks(const QByteArray& file, const ChunkTable& table, const InflateLimit& limit)
{
    const qsizetype count = qsizetype(table.chunkSizes.size());
    // The output grows chunk by chunk: the table's sizes are not trusted before the chunks are
    // read. Room is made at once for what the table and the trailer both promise, within the
    // limit and within what the compressed data can hold at a ratio far beyond a dictionary's.
    QByteArray out;
    out.reserve(
        qsizetype(std::min({count * qint64(table.chunkLength), qint64(le32(file, file.size() - 4)),
                            limit.bytes, file.size() * qint64(MaxReservedRatio)})));
    QByteArray chunk(table.chunkLength, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        fail(0, QStringLiteral("zlib başlatılamadı"));
    const qsizetype dataEnd = file.size() - TrailerSize;
    qsizetype at = table.dataStart;
    // Where the data of a chunk that cannot be read would have begun.
    qint64 lostFrom = 0;
    bool ended = false;
    QString fault;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 start = i * qint64(table.chunkLength);
        const qsizetype size = table.chunkSizes[std::size_t(i)];
        if (at + size > dataEnd) {
            fault = QStringLiteral("dosya kesik: dictzip parçası %1 eksik").arg(i + 1);
            lostFrom = start;
            break;
        }
        const InflatedChunk inflated =
            inflateChunk(stream, file.constData() + at, size, chunk, i == count - 1);
        if (!inflated.whole) {
            fault = QStringLiteral("bozuk dictzip parçası %1").arg(i + 1);
            lostFrom = start;
            break;
        }
        out.append(chunk.constData(), inflated.length);
        if (out.size() > limit.bytes) {
            inflateEnd(&stream);
            failTooLong(out.size(), limit);
        }
        at += size;
        ended = inflated.endsStream;
    }
    // dictzip writes the stream's final block after the last chunk, outside the table.
    if (fault.isEmpty() && !ended && at < dataEnd)
        ended = inflateFinalBlock(stream, file, at, dataEnd);
    inflateEnd(&stream);
    if (!fault.isEmpty())
        fail(lostFrom, fault);
    if (!ended || at != dataEnd)
        fail(-1, QStringLiteral("dictzip parça tablosu dosyaya uymuyor"));
    return out;
}

// A gzip file of one or more members without a chunk table, checked by zlib as it goes.
QByteArray inflateStream(const QByteArray& file, const InflateLimit& limit)
{
    try {
        return Dictd::gunzip(file, limit.bytes);
    } catch (const Dictd::GzipFault& fault) {
        if (fault.tooLong)
            failTooLong(fault.decoded, limit);
        fail(fault.decoded,
             fault.truncated ? QStringLiteral("dosya kesik") : QStringLiteral("bozuk gzip verisi"));
    }
}

} // namespace

QByteArray inflateGzip(const QByteArray& file, const InflateLimit& limit)
{
    const std::optional<ChunkTable> table = chunkTable(file);
    if (!table)
        return inflateStream(file, limit);
    const QByteArray data = inflateChunks(file, *table, limit);
    const quint32 crc =
        quint32(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()),
                        std::size_t(data.size())));
    if (crc != le32(file, file.size() - 8))
        fail(-1, QStringLiteral("sağlama toplamı (CRC32) tutmuyor"));
    if (quint32(data.size()) != le32(file, file.size() - 4))
        fail(-1, QStringLiteral("açılan veri uzunluğu tutmuyor"));
    return data;
}

} // namespace Import
