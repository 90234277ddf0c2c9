/*
 * Times the program's word search beside stock SQLite, and counts independently the rows the
 * search's rules should give, folding each headword and description itself with the Like rule.
 * That count lets a benchmark check the engine's result size as well as its speed. A timing keeps
 * the median, fastest and slowest of its runs, and the rows of the last run. Scaled files repeat a
 * sample table up to a chosen row count, so the same searches can be timed on larger data.
 */
#include "bench/SearchBench.h"

#include "data/Catalogue.h"
#include "data/DbQuery.h"
#include "data/Sqlite.h"
#include "richtext/DescriptionSearch.h"
#include "search/WordSearch.h"
#include "text/TurkishFolding.h"
#include "text/TurkishText.h"

#include <QElapsedTimer>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace SearchBench {

namespace {
constexpr TurkishFolding::Rule kRule = TurkishFolding::Rule::Like;
}

Timing measure(int runs, const std::function<long long()>& run)
{
    std::vector<double> times;
    Timing timing;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        timing.rows = run();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // runs must be at least 1, else times is empty. Index size / 2 is the middle of an odd count,
    // for example index 2 of 5, and the upper middle of an even count, index 2 of 4.
    timing.median = times[times.size() / 2];
    timing.minimum = times.front();
    timing.maximum = times.back();
    return timing;
}

long long engineSearch(DbQuery& query, const QString& caption, const QString& word, bool insideWord,
                       bool insideDescription)
{
    // The caption is turned into its table through Catalogue. The result is the query's record
    // count after the run.
    WordSearch::run(query, {{Catalogue::tableFor(caption)}, word, insideWord, insideDescription});
    return query.recordCount();
}

long long stockSearch(SqliteDb& db, const QString& text)
{
    // Column values are never read, so the time is SQLite's stepping alone.
    SqliteStatement statement = db.prepare(text.trimmed());
    long long rows = 0;
    while (statement.step())
        ++rows;
    return rows;
}

long long ruleCount(SqliteDb& db, const QString& table, const QString& word, bool insideWord,
                    bool insideDescription)
{
    std::vector<std::string> headwordPatterns;
    std::vector<std::string> descriptionPatterns;
    // Each case form of the word gets its own patterns, and a hit on any of them counts. Headword
    // patterns match at the start unless insideWord adds a leading %; description patterns always
    // match anywhere. Patterns are trimmed and folded by the same rule as the rows.
    for (const QString& form : TurkishText::caseForms(word)) {
        QString headword = (insideWord ? QStringLiteral("%") : QString()) + form + u'%';
        QString description = u'%' + form + u'%';
        headwordPatterns.push_back(
            TurkishFolding::foldedUtf8(TurkishText::trimmed(headword), kRule));
        descriptionPatterns.push_back(
            TurkishFolding::foldedUtf8(TurkishText::trimmed(description), kRule));
    }
    SqliteStatement rows = db.prepare(QStringLiteral("SELECT f_kelime, f_aciklama FROM ") + table);
    long long count = 0;
    std::string folded;
    while (rows.step()) {
        folded.clear();
        TurkishFolding::appendFolded(rows.utf8(0), folded, kRule);
        bool hit =
            std::any_of(headwordPatterns.begin(), headwordPatterns.end(),
                        [&](const std::string& p) { return TurkishFolding::likeMatch(folded, p); });
        // A description is looked at only when the headword missed, so each row counts at most
        // once.
        if (!hit && insideDescription && !rows.isNull(1)) {
            // Through UTF-8, as a check on the engine's folding of the text straight from UTF-16.
            std::u16string shown;
            // When descriptionSearchText reads the stored text, its shown UTF-16 is converted to
            // UTF-8 and folded. Otherwise the stored bytes up to the first NUL are folded as they
            // stand.
            const bool read = descriptionSearchText(rows.utf8(1), shown);
            const QByteArray utf8 = QString::fromStdU16String(shown).toUtf8();
            folded.clear();
            const std::string_view stored = rows.utf8(1);
            TurkishFolding::appendFolded(
                read ? std::string_view(utf8.constData(), size_t(utf8.size()))
                     : stored.substr(0, stored.find('\0')),
                folded, kRule);
            hit = std::any_of(
                descriptionPatterns.begin(), descriptionPatterns.end(),
                [&](const std::string& p) { return TurkishFolding::likeMatch(folded, p); });
        }
        count += hit ? 1 : 0;
    }
    return count;
}

void makeScaled(const QString& sample, const QString& caption, const QString& path, int rows)
{
    const QString table = Catalogue::tableFor(caption);
    SqliteDb db(path, SqliteDb::Access::Create);
    // Quotes in the sample path are doubled so the path stays one SQL string literal.
    db.exec(QStringLiteral("ATTACH DATABASE '%1' AS sample")
                .arg(QString(sample).replace(QStringLiteral("'"), QStringLiteral("''"))));
    // The statements are gathered before any runs, and sorting by type descending puts 'table'
    // before 'index', so the table exists when its indexes are made.
    SqliteStatement schema = db.prepare(
        QStringLiteral("SELECT sql FROM sample.sqlite_master WHERE tbl_name = '%1' AND sql IS NOT "
                       "NULL ORDER BY type DESC")
            .arg(table));
    QStringList statements;
    while (schema.step())
        statements.append(schema.text(0));
    for (const QString& statement : statements)
        db.exec(statement);
    SqliteStatement count = db.prepare(QStringLiteral("SELECT count(*) FROM sample.") + table);
    count.step();
    // For example, 1000 rows from a 300-row sample give 1000 / 300 + 1 = 4 copies, 1200 rows,
    // which the insert's LIMIT cuts to 1000. The max guards an empty sample.
    const long long copies = rows / std::max<long long>(1, count.integer(0)) + 1;
    db.exec(QStringLiteral("BEGIN"));
    // copy yields n = 0 to copies - 1, and the cross join gives every sample row once per n.
    // Ordering by n keeps whole copies first under LIMIT. Copy 0 keeps the headwords as they are;
    // copy n appends " n".
    db.exec(QStringLiteral(
                "WITH RECURSIVE copy(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM copy LIMIT %3) "
                "INSERT INTO main.%1 (f_kelime, f_tur, f_aciklama, f_resim) "
                "SELECT CASE n WHEN 0 THEN f_kelime ELSE f_kelime || ' ' || n END, f_tur, "
                "f_aciklama, f_resim FROM copy, sample.%1 ORDER BY n, sample.%1.id LIMIT %2")
                .arg(table)
                .arg(rows)
                .arg(copies));
    db.exec(QStringLiteral("COMMIT"));
}

void print(const char* name, const Timing& engine, const Timing& peer, const char* peerName)
{
    // The ratio is the engine's median over the peer's, so above 1 means the engine was slower.
    std::printf(
        "%-34s %9.3f ms (%8.3f .. %8.3f) %8lld rows | %-7s %9.3f ms %8lld rows | ratio %6.3f\n",
        name, engine.median, engine.minimum, engine.maximum, engine.rows, peerName, peer.median,
        peer.rows, engine.median / peer.median);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss counts kilobytes, so dividing by 1024 gives MB.
    return double(usage.ru_maxrss) / 1024;
}

} // namespace SearchBench
