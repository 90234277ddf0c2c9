#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <limits>
#include <optional>

// Reads dictionaries in the dictd format: a text index of "headword<TAB>offset<TAB>length"
// lines and a gzip-compressed (dictzip) file of definitions.
namespace Dictd {

// One index entry with its definition text.
struct Entry {
    QString headword;
    QString definition;
};

// A definition split into its parts. FreeDict definitions start with a headword line
// "headword /pronunciation/ <part of speech>", the translations follow one per line.
struct Definition {
    QString headword;
    QString pronunciation;
    QString partOfSpeech;
    QStringList lines;
};

// Decodes an index number: base 64 with the alphabet A-Z a-z 0-9 + /, most significant
// digit first. Empty, invalid or over-long text gives nothing.
std::optional<qint64> decodeNumber(QStringView digits);

// Gzip data that ended inside a member, is corrupt or holds more than it may, found after
// `decoded` bytes of output.
struct GzipFault {
    qint64 decoded = 0;
    bool truncated = false;
    bool tooLong = false;
};

// Decompresses a whole gzip file (one or more members). Throws GzipFault on corrupt or truncated
// data, and as soon as the output passes `limit` bytes: it stops then, at most 64 KiB past it.
QByteArray gunzip(const QByteArray& compressed, qint64 limit = std::numeric_limits<qint64>::max());

// Reads every entry of a dictionary except the "00database..." information entries, in index
// order. Throws EngineError when a file is missing or malformed.
QList<Entry> read(const QString& indexPath, const QString& dictPath);

// Splits a definition. The headword is the index's, or the headword line's when that spells
// the same word with its capitals and punctuation. When the first line is not a headword line,
// every line is a translation.
Definition parseDefinition(const QString& indexHeadword, const QString& text);

// The headword of parseDefinition() alone, read from the first line that is not blank.
QString definedHeadword(const QString& indexHeadword, QStringView text);

} // namespace Dictd
