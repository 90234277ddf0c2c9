// Times the search inside descriptions on real dictionary entries: the English-Turkish table of
// the sample database that kavrel-sampledb makes, and its entries repeated to a million rows,
// each beside stock SQLite running the same request as SQL text on the same file.
//   search_real SAMPLE_DATABASE [runs] [scaled database, made when missing and kept] [rows]

#include "bench/SearchBench.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DescriptionIndex.h"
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
#include <cstdlib>

namespace {

using namespace SearchBench;

const QString kCaption = QStringLiteral("İngilizce - Türkçe");
const QString kWord = QStringLiteral("kit");

void run(const QString& label, const QString& path, int runs)
{
    const QString table = Catalogue::tableFor(kCaption);
    std::printf("\n%s: %s, %.1f MB\n", qPrintable(label), qPrintable(path),
                double(QFileInfo(path).size()) / 1e6);
    SqliteDb stock(path, SqliteDb::Access::ReadOnly);

    // The first search after opening indexes the headwords, reads and folds every description.
    const Timing first = measure(std::max(3, runs / 4), [&] {
        DbConnection connection;
        connection.setPath(path);
        connection.open();
        connection.setDescriptionText(descriptionSearchText);
        DbQuery query(&connection);
        return engineSearch(query, kCaption, kWord, true, true);
    });

    DbConnection connection;
    connection.setPath(path);
    connection.open();
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
    engineSearch(query, kCaption, kWord, true, true);
    const Timing later =
        measure(runs, [&] { return engineSearch(query, kCaption, kWord, true, true); });
    const Timing sqlite =
        measure(runs, [&] { return stockSearch(stock, SqlOracle::statement(query.request())); });

    print("(c) «kit», first after opening", first, sqlite, "sqlite");
    print("(c) «kit», later searches", later, sqlite, "sqlite");
    std::printf("%-34s %8lld rows by the search's rules\n", "",
                ruleCount(stock, table, kWord, true, true));
    std::printf(
        "%-34s %8.1f MB of folded descriptions kept\n", "",
        double(connection.descriptionIndex(table, connection.headwordIndex(table))->bytes()) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_DATABASE [runs] [scaled database] [rows]\n",
                     argv[0]);
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(10, std::atoi(argv[2])) : 10;
    QTemporaryDir folder;
    const QString scaled =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    const int rows = argc > 4 ? std::atoi(argv[4]) : 1000000;
    std::printf("descriptions matched by %u worker threads besides the calling one\n",
                DescriptionMatcher::defaultWorkers());

    run(QStringLiteral("sample database"), sample, runs);
    if (!QFileInfo::exists(scaled)) {
        QElapsedTimer clock;
        clock.start();
        makeScaled(sample, kCaption, scaled, rows);
        std::printf("\nmade %d rows in %.1f s\n", rows, double(clock.elapsed()) / 1000);
    }
    run(QStringLiteral("scaled"), scaled, runs);
    std::printf("\npeak resident memory %.1f MB\n", peakMegabytes());
    return 0;
}
