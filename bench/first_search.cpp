// Times the first search on a dictionary after opening it, for each kind of search (headword
// prefix, inside headwords, inside descriptions): without a cache of derived data (each new process
// before the cache), writing the cache (a dictionary never seen before), and from a warm cache (a
// new process afterwards); beside a later search on an open connection and stock SQLite running
// the same request as SQL text, interleaved round by round on the same file.
//   first_search SAMPLE_DATABASE [rounds] [scaled database, made when missing and kept] [rows]

#include "bench/SearchBench.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DerivedCache.h"
#include "data/Sqlite.h"
#include "richtext/DescriptionSearch.h"
#include "tests/support/SqlOracle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace SearchBench;

const QString kCaption = QStringLiteral("İngilizce - Türkçe");
const QString kWord = QStringLiteral("kit");

struct Kind {
    const char* name;
    bool insideWord;
    bool insideDescription;
};

const Kind kKinds[] = {
    {"headword prefix", false, false},
    {"inside headwords", true, false},
    {"inside descriptions", true, true},
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double timed(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e6;
}

// A search on a new connection, as a new process makes it.
long long firstSearch(const QString& path, const QString& cacheFolder, const Kind& kind)
{
    DbConnection connection;
    connection.setPath(path);
    connection.setReadOnly(true);
    connection.setCacheFolder(cacheFolder);
    connection.open();
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
    return engineSearch(query, kCaption, kWord, kind.insideWord, kind.insideDescription);
}

void run(const QString& label, const QString& path, int rounds)
{
    const QString table = Catalogue::tableFor(kCaption);
    std::printf("\n%s: %s, %.1f MB; medians of %d rounds, in ms\n", qPrintable(label),
                qPrintable(path), double(QFileInfo(path).size()) / 1e6, rounds);
    std::printf("%-20s %9s %9s %9s %9s %9s | %8s %8s %8s\n", "", "no cache", "writing", "warm",
                "later", "sqlite", "warm/sql", "cold/sql", "warm/ltr");
    QTemporaryDir folder;
    const QString fresh = folder.filePath(QStringLiteral("fresh"));
    const QString warm = folder.filePath(QStringLiteral("warm"));
    SqliteDb stock(path, SqliteDb::Access::ReadOnly);

    for (const Kind& kind : kKinds) {
        DbConnection open;
        open.setPath(path);
        open.setReadOnly(true);
        open.open();
        open.setDescriptionText(descriptionSearchText);
        DbQuery query(&open);
        const long long rows =
            engineSearch(query, kCaption, kWord, kind.insideWord, kind.insideDescription);
        const QString sql = SqlOracle::statement(query.request());
        firstSearch(path, warm, kind);

        std::vector<double> none, writing, cached, later, sqlite;
        for (int round = 0; round < rounds; ++round) {
            none.push_back(timed([&] { firstSearch(path, QString(), kind); }));
            QDir(fresh).removeRecursively();
            writing.push_back(timed([&] { firstSearch(path, fresh, kind); }));
            cached.push_back(timed([&] {
                if (firstSearch(path, warm, kind) != rows)
                    std::abort();
            }));
            later.push_back(timed([&] {
                engineSearch(query, kCaption, kWord, kind.insideWord, kind.insideDescription);
            }));
            sqlite.push_back(timed([&] { stockSearch(stock, sql); }));
        }
        const double s = median(sqlite);
        std::printf("%-20s %9.2f %9.2f %9.2f %9.2f %9.2f | %8.3f %8.3f %8.1f  (%lld rows)\n",
                    kind.name, median(none), median(writing), median(cached), median(later), s,
                    median(cached) / s, median(none) / s, median(cached) / median(later), rows);
    }
    const QString file = DerivedCache(warm).fileFor(path, table);
    std::printf("cache file of the table: %.1f MB (headwords and folded descriptions)\n",
                double(QFileInfo(file).size()) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_DATABASE [rounds] [scaled database] [rows]\n",
                     argv[0]);
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(5, std::atoi(argv[2])) : 7;
    QTemporaryDir folder;
    const QString scaled =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    const int rows = argc > 4 ? std::atoi(argv[4]) : 1000000;

    run(QStringLiteral("sample database"), sample, rounds);
    if (!QFileInfo::exists(scaled))
        makeScaled(sample, kCaption, scaled, rows);
    run(QStringLiteral("scaled"), scaled, rounds);
    std::printf("\npeak resident memory %.1f MB\n", peakMegabytes());
    return 0;
}
