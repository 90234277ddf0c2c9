// Converting the old program's Jet database at start-up: writes a Jet file of 40,000 entries (RTF
// descriptions of some 800 characters) with the tests' Jet writer, then converts copies of it as
// the start-up does (header check, reading through libmdb, writing and syncing the new file, the
// row counts checked, the original kept and the result renamed into place) and prints the median,
// fastest and slowest of the runs, with the reading alone beside it.
//
//   bench_jet_conversion [runs] [entries]

#include "legacy/JetReplacement.h"
#include "legacy/MdbDatabase.h"
#include "tests/support/JetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double median;
    double fastest;
    double slowest;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

void print(const char* what, const Figures& f)
{
    std::printf("%-28s median %.2f s (%.2f .. %.2f)\n", what, f.median, f.fastest, f.slowest);
}

// Entries as the old program's biggest dictionaries hold them: Turkish headwords, RTF
// descriptions of some 700 characters with Turkish letters, and a picture in every fiftieth.
JetFixture::Table dictionary(int entries)
{
    JetFixture::Table table =
        JetFixture::manyRows(QStringLiteral("t_kavrel_turkce_ingilizce"), entries);
    const QString sentence =
        QStringLiteral("Işık, gözün görmesini sağlayan ışınım; {\\i ışık yılı} çok uzak bir "
                       "ölçü birimidir. ");
    for (JetFixture::Row& row : table.rows)
        row.description.insert(row.description.size() - 1, sentence.repeated(7));
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int entries = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40000;

    QTemporaryDir dir;
    const QString fixture = dir.filePath(QStringLiteral("fixture.mdb"));
    QElapsedTimer clock;
    clock.start();
    JetFixture::write(fixture, {dictionary(entries)});
    std::printf("Jet file of %d entries, %lld bytes, written in %.1f s\n", entries,
                QFile(fixture).size(), clock.elapsed() / 1000.0);

    std::vector<double> reading;
    std::vector<double> converting;
    for (int run = 0; run < runs; ++run) {
        clock.restart();
        qint64 rows = 0;
        const std::unique_ptr<LegacyDatabase> database = openJetDatabase(fixture);
        database->readTable(QStringLiteral("t_kavrel_turkce_ingilizce"),
                            [&](const LegacyRow&) { ++rows; });
        reading.push_back(clock.elapsed() / 1000.0);
        if (rows != entries)
            qFatal("read %lld rows of %d", rows, entries);

        const QString folder = dir.filePath(QStringLiteral("run%1").arg(run));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Kavrel.mdb");
        QFile::copy(fixture, path);
        clock.restart();
        const JetReplacement::Result result =
            JetReplacement::replace(path, [](const JetConversion::Progress&) { return true; });
        converting.push_back(clock.elapsed() / 1000.0);
        if (result.outcome.rows.value(QStringLiteral("t_kavrel_turkce_ingilizce")) != entries)
            qFatal("converted a wrong number of rows");
        QDir(folder).removeRecursively();
    }
    print("Reading through libmdb", figures(reading));
    print("Whole conversion", figures(converting));
    return 0;
}
