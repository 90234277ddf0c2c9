// Times the word search on a large generated dictionary: the engine's answers to the requests
// that the search composes, beside stock SQLite and a plain substring scan.
//   search [rows] [runs] [database file, made when missing and kept]

#include "bench/BenchData.h"
#include "bench/SearchBench.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DescriptionMatcher.h"
#include "data/Sqlite.h"
#include "richtext/DescriptionSearch.h"
#include "tests/support/SqlOracle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace SearchBench;

// kTable names the table that the generated database, stock SQLite and the rule count read;
// kCaption names the dictionary for the engine's search.
const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kCaption = QStringLiteral("Türkçe - İngilizce");

// These wrappers fix the caption and table, so the calls below pass only the word and the two
// flags.
long long engineSearch(DbQuery& query, const QString& word, bool insideWord, bool insideDescription)
{
    return SearchBench::engineSearch(query, kCaption, word, insideWord, insideDescription);
}

long long ruleCount(SqliteDb& db, const QString& word, bool insideWord, bool insideDescription)
{
    return SearchBench::ruleCount(db, kTable, word, insideWord, insideDescription);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    // At least 20 runs: an argument of 5 gives 20, one of 50 gives 50.
    const int runs = argc > 2 ? std::max(20, std::atoi(argv[2])) : 20;
    const QString word = QStringLiteral("kar");

    QTemporaryDir folder;
    const QString path =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    // An existing file is reused as it is, whatever its row count; the rows are made and timed
    // only when it is missing.
    if (!QFileInfo::exists(path)) {
        QElapsedTimer clock;
        clock.start();
        BenchData::makeDictionary(path, kTable, rowCount, 1254);
        std::printf("made %d rows in %.1f s\n", rowCount, double(clock.elapsed()) / 1000);
    }
    std::printf("database %s, %.1f MB\n", qPrintable(path), double(QFileInfo(path).size()) / 1e6);
    std::printf("descriptions matched by %u worker threads besides the calling one\n",
                DescriptionMatcher::defaultWorkers());

    // A separate read-only handle for plain SQLite, the comparison and the rule counts.
    SqliteDb stock(path, SqliteDb::Access::ReadOnly);

    // (e) The first search after the connection opens.
    const Timing cold = measure(runs, [&] {
        // Each run builds a new connection and query, so the timing includes opening.
        DbConnection connection;
        connection.setPath(path);
        connection.open();
        connection.setDescriptionText(descriptionSearchText);
        DbQuery query(&connection);
        return engineSearch(query, word, false, false);
    });

    DbConnection connection;
    connection.setPath(path);
    connection.open();
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
    // One untimed search before the cases, so that (a) to (d) time searches on an already used
    // connection.
    engineSearch(query, word, false, false);

    struct Case {
        const char* name;
        QString word;
        bool insideWord;
        bool insideDescription;
    };
    const Case cases[] = {
        {"(a) prefix, five forms", word, false, false},
        {"(b) inside the word", word, true, false},
        {"(c) inside word and description", word, true, true},
        {"(d) empty word, whole table", QString(), true, false},
    };
    // Kept so that (e), which runs the same search as (a), is printed beside stock SQLite's time
    // for (a).
    Timing stockTimings[4];
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const Timing engine = measure(
            runs, [&] { return engineSearch(query, c.word, c.insideWord, c.insideDescription); });
        // Stock SQLite runs the search's request as SQL text.
        const QString text = SqlOracle::statement(query.request());
        // Description searches give stock SQLite fewer runs, a fifth with a floor of 3: 20 runs
        // give 4.
        const int stockRuns = c.insideDescription ? std::max(3, runs / 5) : runs;
        stockTimings[i] = measure(stockRuns, [&] { return stockSearch(stock, text); });
        print(c.name, engine, stockTimings[i], "sqlite");
        // The rows that the search's rules select, printed for comparison with both counts above.
        std::printf("%-34s %8lld rows by the search's rules\n", "",
                    ruleCount(stock, c.word, c.insideWord, c.insideDescription));
    }
    print("(e) first search after opening", cold, stockTimings[0], "sqlite");

    // (f) A locate from the alphabet bar on the whole table; (g) one for the letter i, whose
    // candidates are folded again, since the locate reads the I of the headwords as ı.
    engineSearch(query, QString(), true, false);
    const std::pair<const char*, const char*> locates[] = {
        {"(f) locate 'm' on the whole table", "m"}, {"(g) locate 'i' on the whole table", "i"}};
    for (const auto& [name, letter] : locates) {
        const QString key = QString::fromLatin1(letter);
        const Timing locate = measure(runs, [&] {
            // A run counts 1 when the locate finds a row, 0 otherwise.
            return query.locate(QStringLiteral("f_kelime"), {key}, true).found ? 1 : 0;
        });
        const Timing stockLocate = measure(runs, [&] {
            // Stock SQLite's counterpart: the first row in headword order whose word starts with
            // the letter.
            SqliteStatement first = stock.prepare(
                QStringLiteral(
                    "SELECT rowid FROM %1 WHERE f_kelime LIKE '%2%' ORDER BY f_kelime LIMIT 1")
                    .arg(kTable, key));
            return first.step() ? 1LL : 0LL;
        });
        print(name, locate, stockLocate, "sqlite");
    }

    // The floor for (b): one substring scan over all headwords in one buffer.
    std::string headwords;
    {
        // Headwords are joined with newlines, so a match of "kar", which holds no newline, never
        // spans two headwords.
        SqliteStatement rows = stock.prepare(QStringLiteral("SELECT f_kelime FROM ") + kTable);
        while (rows.step()) {
            headwords.append(rows.utf8(0));
            headwords.push_back('\n');
        }
    }
    const std::string needle = word.toStdString();
    const Timing floor = measure(runs, [&] {
        long long hits = 0;
        const char* at = headwords.data();
        const char* end = at + headwords.size();
        // Each search resumes just past the previous hit, so hits do not overlap: "karkar" gives
        // 2.
        while (const void* hit = memmem(at, size_t(end - at), needle.data(), needle.size())) {
            ++hits;
            at = static_cast<const char*>(hit) + needle.size();
        }
        return hits;
    });
    std::printf("%-34s %9.3f ms (%8.3f .. %8.3f) %8lld hits\n", "memmem floor for (b)",
                floor.median, floor.minimum, floor.maximum, floor.rows);

    // Peak for the whole process, the database building included when it ran.
    std::printf("peak resident memory %.1f MB\n", peakMegabytes());
    return 0;
}
