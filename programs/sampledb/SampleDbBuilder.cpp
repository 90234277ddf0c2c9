/*
 * Builds the sample SQLite database. It reads the two FreeDict dictionaries, with their headwords
 * mended, and turns the English-Turkish senses around into Turkish words. Those words are merged
 * into the Turkish-English entries, respelled, and rendered as RTF rows, followed by the fixed
 * sample tables. All input is read before any file is written. The rows go into a temporary file
 * that is renamed over the output only on success. Result gathers skipped headwords, repair and
 * reversal tallies, spelling results and the final row counts.
 */
#include "programs/sampledb/SampleDbBuilder.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "data/Schema.h"
#include "data/Sqlite.h"
#include "programs/dictd/Dictd.h"
#include "programs/sampledb/HeadwordSpelling.h"
#include "programs/sampledb/Headwords.h"
#include "programs/sampledb/Reversal.h"
#include "programs/sampledb/RtfWriter.h"
#include "programs/sampledb/SampleTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <filesystem>
#include <system_error>

namespace SampleDb {
namespace {

// `baseName` names the .index and .dict.dz files in the dictionary directory. `package` is named
// only in the missing-file error.
struct DictionarySource {
    QString table;
    QString baseName;
    QString package;
};

const DictionarySource turkishEnglish = {QStringLiteral("t_kavrel_turkce_ingilizce"),
                                         QStringLiteral("freedict-tur-eng"),
                                         QStringLiteral("dict-freedict-tur-eng")};
const DictionarySource englishTurkish = {QStringLiteral("t_kavrel_ingilizce_turkce"),
                                         QStringLiteral("freedict-eng-tur"),
                                         QStringLiteral("dict-freedict-eng-tur")};

struct LoadedDictionary {
    QString table;
    QList<SampleEntry> entries;
};

// Counts UTF-16 code units but skips low surrogates, so a surrogate pair counts as one character:
// "a😀" has size 3 but counts 2.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// Each flag adds at most one to its counter, so the counts are numbers of headwords, not of
// individual edits.
void tally(HeadwordRepairs& repairs, const MendedHeadword& mended)
{
    repairs.codePage += mended.codePage ? 1 : 0;
    repairs.homographMarks += mended.homographMark ? 1 : 0;
    repairs.punctuation += mended.punctuation ? 1 : 0;
    repairs.commaSpacing += mended.commaSpacing ? 1 : 0;
}

// One dictionary entry before it becomes a row.
struct DictionaryEntry {
    QString headword;
    QString partOfSpeech;
    QString pronunciation;
    QStringList lines;
};

// Reads a FreeDict dictionary, its headwords mended. With `reversal`, every entry's senses are
// also handed to it.
QList<DictionaryEntry> readDictionary(const QString& dictDir, const DictionarySource& source,
                                      Result& result, Reversal* reversal)
{
    const QString base = QDir(dictDir).filePath(source.baseName);
    const QString indexPath = base + QStringLiteral(".index");
    const QString dictPath = base + QStringLiteral(".dict.dz");
    // Both files are checked before Dictd::read runs, so a missing file gives the install hint
    // rather than a read error.
    for (const QString& path : {indexPath, dictPath}) {
        if (!QFileInfo(path).isFile())
            throw EngineError(QStringLiteral("FreeDict file missing: %1 (install the Debian "
                                             "package %2 or pass --dict-dir)")
                                  .arg(path, source.package));
    }

    QList<DictionaryEntry> entries;
    for (const Dictd::Entry& entry : Dictd::read(indexPath, dictPath)) {
        const Dictd::Definition definition =
            Dictd::parseDefinition(entry.headword, entry.definition);
        // The length limit is applied after mending, so characters the mend removes do not count.
        // A skipped headword is neither tallied nor handed to the reversal.
        const MendedHeadword headword = mendHeadword(definition.headword);
        if (characterCount(headword.text) > maxHeadwordLength) {
            ++result.skippedHeadwords;
            continue;
        }
        tally(result.repairs, headword);
        // The reversal gets the sense lines of the raw definition text, not the parsed definition
        // lines.
        if (reversal)
            reversal->addEntry(headword.text, senseLines(entry.definition));
        entries.append(
            {headword.text, definition.partOfSpeech, definition.pronunciation, definition.lines});
    }
    return entries;
}

// The Turkish-English entries with the reversed English-Turkish ones: a Turkish word that is
// already a headword gives its English words to its first entry, any other becomes a new entry.
QList<TurkishEntry> withReversal(const QList<DictionaryEntry>& own, const Reversal& reversal,
                                 Result& result)
{
    QList<TurkishEntry> turkish;
    QHash<QString, qsizetype> first;
    for (const DictionaryEntry& entry : own)
        turkish.append({entry.headword, entry.partOfSpeech, entry.pronunciation, entry.lines, {}});
    // Inserting from the last index to the first leaves each headword mapped to its earliest
    // entry. For example, "at" at 2 and 7 is inserted as 7 and then overwritten with 2.
    for (qsizetype i = turkish.size() - 1; i >= 0; --i)
        first.insert(turkish.at(i).headword, i);
    // Each reversal headword counts once, as added or as merged. New entries are appended in the
    // order the words were first met.
    for (const QString& word : reversal.headwords()) {
        const auto found = first.constFind(word);
        if (found == first.cend()) {
            // A new entry has no part of speech, pronunciation or own lines, only its English
            // groups.
            turkish.append({word, {}, {}, {}, reversal.groups(word)});
            ++result.reversal.added;
        } else {
            turkish[found.value()].groups = reversal.groups(word);
            ++result.reversal.merged;
        }
    }
    return turkish;
}

QList<SampleEntry> rowsOf(const QList<TurkishEntry>& entries)
{
    QList<SampleEntry> rows;
    rows.reserve(entries.size());
    for (const TurkishEntry& entry : entries) {
        // An entry of the Turkish-English source alone keeps its lines as the source has them.
        const QStringList lines =
            entry.groups.isEmpty() ? entry.own : describe(entry.own, entry.groups);
        rows.append({entry.headword,
                     entry.partOfSpeech,
                     Rtf::document(entry.headword, lines, entry.pronunciation),
                     {}});
    }
    return rows;
}

// English-Turkish rows keep their parsed lines unchanged, with no reversal groups.
QList<SampleEntry> rowsOf(const QList<DictionaryEntry>& entries)
{
    QList<SampleEntry> rows;
    rows.reserve(entries.size());
    for (const DictionaryEntry& entry : entries)
        rows.append({entry.headword,
                     entry.partOfSpeech,
                     Rtf::document(entry.headword, entry.lines, entry.pronunciation),
                     {}});
    return rows;
}

// One transaction per table. The statement is prepared once and reset after each row. The table
// name is quoted into the SQL because it cannot be a bound parameter.
void insertRows(SqliteDb& db, const QString& table, const QList<SampleEntry>& rows)
{
    SqliteTransaction transaction(db);
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (f_kelime, f_tur, f_aciklama, f_resim) "
                                  "VALUES (?, ?, ?, ?)")
                       .arg(quoteIdentifier(table)));
    for (const SampleEntry& row : rows) {
        insert.bindText(1, row.word);
        insert.bindText(2, row.type);
        insert.bindText(3, row.description);
        insert.bindBlob(4, row.picture);
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

// Reads one count per table that Catalogue::tables lists, in that order, from the database still
// open.
QList<TableCount> countRows(const SqliteDb& db)
{
    QList<TableCount> counts;
    for (const QString& table : Catalogue::tables()) {
        SqliteStatement count =
            db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
        count.step();
        counts.append({table, count.integer(0)});
    }
    return counts;
}

// QFile::encodeName gives the path in the local file-name encoding, so std::filesystem receives
// the bytes the system expects.
std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

Result build(const Options& options)
{
    if (options.outputPath.isEmpty())
        throw EngineError(QStringLiteral("No output file given"));
    // An existing output is refused unless force is set; the rename at the end then replaces it.
    if (QFileInfo::exists(options.outputPath) && !options.force)
        throw EngineError(QStringLiteral("%1 already exists; pass --force to replace it")
                              .arg(options.outputPath));

    Result result;
    // Read the dictionaries first, so that missing files fail before anything is written.
    // The Turkish-English table holds its own source's entries and the English-Turkish ones
    // turned around, their headwords checked against Hunspell's Turkish dictionary.
    HeadwordSpelling spelling(options.hunspellDir);
    Reversal reversal;
    // With nullptr, the Turkish-English senses feed nothing into the reversal; only the
    // English-Turkish read fills it.
    const QList<DictionaryEntry> own =
        readDictionary(options.dictDir, turkishEnglish, result, nullptr);
    const QList<DictionaryEntry> english =
        readDictionary(options.dictDir, englishTurkish, result, &reversal);
    // The reversal must be complete before merging, since its headword list and groups are read
    // only here.
    QList<TurkishEntry> turkish = withReversal(own, reversal, result);
    result.spelling = respell(turkish, spelling);
    // Each table is paired with its rows, and insertRows fills the tables in this list's order.
    const QList<LoadedDictionary> dictionaries = {{turkishEnglish.table, rowsOf(turkish)},
                                                  {englishTurkish.table, rowsOf(english)}};

    const QList<LoadedDictionary> samples = {
        {QStringLiteral("t_cografya_turkiye"), SampleTables::provinces()},
        {QStringLiteral("t_bilim_element"), SampleTables::elements()},
        {QStringLiteral("t_cografya_dunya"), SampleTables::countries()},
        {QStringLiteral("t_genel_hafta"), SampleTables::weekdays()},
        {QStringLiteral("t_tarih_atasozu"), SampleTables::proverbs()},
    };

    const QString temporaryPath = options.outputPath + QStringLiteral(".tmp");
    // Removing any file already at the temporary path lets the database be created anew.
    QFile::remove(temporaryPath);
    try {
        {
            SqliteDb db(temporaryPath, SqliteDb::Access::Create);
            // A failed build leaves only the temporary file, which is removed: no journal needed.
            db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
            db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            Schema::createAllDictionaryTables(db);
            // The dictionary tables are filled first, then the sample tables.
            for (const LoadedDictionary& table : dictionaries + samples)
                insertRows(db, table.table, table.entries);
            result.counts = countRows(db);
        }
    } catch (const EngineError& error) {
        QFile::remove(temporaryPath);
        throw EngineError(QStringLiteral("%1: %2").arg(temporaryPath, error.message()));
    } catch (...) {
        QFile::remove(temporaryPath);
        throw;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, so the temporary file can be
    // removed and a message built.
    std::filesystem::rename(nativePath(temporaryPath), nativePath(options.outputPath), error);
    // On failure the output path is left as it was, and only the temporary file is removed.
    if (error) {
        QFile::remove(temporaryPath);
        throw EngineError(
            QStringLiteral("Cannot rename %1 to %2: %3")
                .arg(temporaryPath, options.outputPath, QString::fromStdString(error.message())));
    }
    return result;
}

} // namespace SampleDb
