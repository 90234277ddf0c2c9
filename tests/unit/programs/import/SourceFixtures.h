#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Writers of small dictionaries in the formats that kavrel-import reads, made by the tests
// themselves, byte by byte, from what each format's documentation says.
namespace SourceFixtures {

bool writeFile(const QString& path, const QByteArray& bytes);

// A dictd index number: base 64, A-Z a-z 0-9 + /, most significant digit first.
QByteArray indexNumber(qint64 value);

// A dictzip file as dictzip writes it: a gzip header whose "RA" field lists the compressed size
// of each chunk of `chunkLength` bytes, the chunks each ended by a full flush, the final block
// after the last chunk, then CRC-32 and length.
QByteArray dictzip(const QByteArray& data, int chunkLength);

// Where the compressed bytes of a dictzip chunk (counted from 0) lie in the file.
std::pair<qsizetype, qsizetype> dictzipChunk(const QByteArray& file, int chunk);

struct DictdEntry {
    QByteArray headword;
    QByteArray definition;
    // The index's fourth field: the headword as written.
    QByteArray written = {};
};

// "<base>.index" and "<base>.dict.dz" (or "<base>.dict" when not compressed), with the
// information entries that dictfmt writes; `mimeHeader` adds a "00-database-mime-header" entry.
bool writeDictd(const QString& base, const QList<DictdEntry>& entries, bool compressed = true,
                const QByteArray& mimeHeader = QByteArray(), int chunkLength = 64);

// One field of a StarDict entry: its type letter and its bytes.
struct StarDictField {
    char type;
    QByteArray data;
};

struct StarDictEntry {
    QByteArray headword;
    QList<StarDictField> fields;
};

struct StarDictOptions {
    // With a type sequence, every entry has fields of exactly these types, written without them.
    QByteArray sameTypeSequence;
    QByteArray version = "2.4.2";
    int offsetBits = 32;
    bool compressed = false;
    // The index as ".idx.gz", a plain gzip file.
    bool compressedIndex = false;
};

// "<base>.ifo", "<base>.idx" (or ".idx.gz") and "<base>.dict" (or ".dict.dz"), and a ".syn" file
// that the importer must not read.
bool writeStarDict(const QString& base, const QList<StarDictEntry>& entries,
                   const StarDictOptions& options = {});

// The ".ifo" text of a StarDict dictionary with the given index size and word count.
QByteArray starDictInfo(qint64 wordCount, qint64 indexSize, const StarDictOptions& options);

// The bytes of one ".idx" record.
QByteArray starDictRecord(const QByteArray& headword, quint64 offset, quint32 size,
                          int offsetBits = 32);

// A gzip file of one member, without a chunk table.
QByteArray gzip(const QByteArray& data);

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray checksum(const QString& path);

} // namespace SourceFixtures
