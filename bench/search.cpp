// Times the word search on a large generated dictionary: the engine's answers to the exact query
// texts that the search composes, beside stock SQLite and a plain substring scan.
//   search [rows] [runs] [database file, made when missing and kept]

#include "bench/BenchData.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DescriptionMatcher.h"
#include "data/Sqlite.h"
#include "data/TurkishFolding.h"
#include "search/WordSearch.h"
#include "search/XLib.h"
#include "view/richtext/DescriptionSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kCaption = QStringLiteral("Türkçe - İngilizce");
constexpr TurkishFolding::Rule kRule = TurkishFolding::Rule::Like;

struct Timing {
    double median = 0;
    double minimum = 0;
    double maximum = 0;
    long long rows = 0;
};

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
    timing.median = times[times.size() / 2];
    timing.minimum = times.front();
    timing.maximum = times.back();
    return timing;
}

long long engineSearch(DbQuery& query, const QString& word, bool insideWord, bool insideDescription)
{
    WordSearch::run(query, Catalogue::baseStatement(kCaption), word, insideWord, insideDescription);
    return query.recordCount();
}

long long stockSearch(SqliteDb& db, const QString& text)
{
    SqliteStatement statement = db.prepare(text.trimmed());
    long long rows = 0;
    while (statement.step())
        ++rows;
    return rows;
}

// The rows that the search's rules give, by folding every headword and the shown text of every
// description in turn.
long long ruleCount(SqliteDb& db, const QString& word, bool insideWord, bool insideDescription)
{
    std::vector<std::string> headwordPatterns;
    std::vector<std::string> descriptionPatterns;
    for (const QString& form : WordSearch::caseForms(word)) {
        QString headword = (insideWord ? QStringLiteral("%") : QString()) + form + u'%';
        QString description = u'%' + form + u'%';
        headwordPatterns.push_back(TurkishFolding::foldedUtf8(Trim(headword), kRule));
        descriptionPatterns.push_back(TurkishFolding::foldedUtf8(Trim(description), kRule));
    }
    SqliteStatement rows = db.prepare(QStringLiteral("SELECT f_kelime, f_aciklama FROM ") + kTable);
    long long count = 0;
    std::string folded;
    while (rows.step()) {
        folded.clear();
        TurkishFolding::appendFolded(rows.utf8(0), folded, kRule);
        bool hit =
            std::any_of(headwordPatterns.begin(), headwordPatterns.end(),
                        [&](const std::string& p) { return TurkishFolding::likeMatch(folded, p); });
        if (!hit && insideDescription) {
            // Through UTF-8, as a check on the engine's folding of the text straight from UTF-16.
            std::u16string shown;
            const bool read = descriptionSearchText(rows.utf8(1), shown);
            const QByteArray utf8 = QString::fromStdU16String(shown).toUtf8();
            folded.clear();
            TurkishFolding::appendFolded(
                read ? std::string_view(utf8.constData(), size_t(utf8.size())) : rows.utf8(1),
                folded, kRule);
            hit = std::any_of(
                descriptionPatterns.begin(), descriptionPatterns.end(),
                [&](const std::string& p) { return TurkishFolding::likeMatch(folded, p); });
        }
        count += hit ? 1 : 0;
    }
    return count;
}

void print(const char* name, const Timing& engine, const Timing& peer, const char* peerName)
{
    std::printf(
        "%-34s %9.3f ms (%8.3f .. %8.3f) %8lld rows | %-7s %9.3f ms %8lld rows | ratio %6.3f\n",
        name, engine.median, engine.minimum, engine.maximum, engine.rows, peerName, peer.median,
        peer.rows, engine.median / peer.median);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::max(20, std::atoi(argv[2])) : 20;
    const QString word = QStringLiteral("kar");

    QTemporaryDir folder;
    const QString path =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    if (!QFileInfo::exists(path)) {
        QElapsedTimer clock;
        clock.start();
        BenchData::makeDictionary(path, kTable, rowCount, 1254);
        std::printf("made %d rows in %.1f s\n", rowCount, double(clock.elapsed()) / 1000);
    }
    std::printf("database %s, %.1f MB\n", qPrintable(path), double(QFileInfo(path).size()) / 1e6);
    std::printf("descriptions matched by %u worker threads besides the calling one\n",
                DescriptionMatcher::defaultWorkers());

    const QString connectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
    SqliteDb stock(path, SqliteDb::Access::ReadOnly);

    // (e) The first search after the connection opens.
    const Timing cold = measure(runs, [&] {
        DbConnection connection;
        connection.setConnectionString(connectionString);
        connection.open();
        connection.setDescriptionText(descriptionSearchText);
        DbQuery query(&connection);
        return engineSearch(query, word, false, false);
    });

    DbConnection connection;
    connection.setConnectionString(connectionString);
    connection.open();
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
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
    Timing stockTimings[4];
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const Timing engine = measure(
            runs, [&] { return engineSearch(query, c.word, c.insideWord, c.insideDescription); });
        // Stock SQLite runs the text that the search gave the query.
        const QString text = query.sqlText();
        const int stockRuns = c.insideDescription ? std::max(3, runs / 5) : runs;
        stockTimings[i] = measure(stockRuns, [&] { return stockSearch(stock, text); });
        print(c.name, engine, stockTimings[i], "sqlite");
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
        const Timing locate = measure(
            runs, [&] { return query.locate(QStringLiteral("f_kelime"), key, true) ? 1 : 0; });
        const Timing stockLocate = measure(runs, [&] {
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
        while (const void* hit = memmem(at, size_t(end - at), needle.data(), needle.size())) {
            ++hits;
            at = static_cast<const char*>(hit) + needle.size();
        }
        return hits;
    });
    std::printf("%-34s %9.3f ms (%8.3f .. %8.3f) %8lld hits\n", "memmem floor for (b)",
                floor.median, floor.minimum, floor.maximum, floor.rows);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.1f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
