// Times reading the shown text of every description of a table, as the first search inside the
// descriptions reads it: the English-Turkish table of the sample database that kavrel-sampledb
// makes, and its rows repeated to a million. One thread; the descriptions are read into memory
// first, so that only the RTF reading is timed. Prints the median of the rounds, and a checksum
// of the text, which two builds must agree on.
//   rtf_shown SAMPLE_DATABASE [rounds] [scaled database, made when missing and kept] [rows]

#include "bench/SearchBench.h"
#include "data/Catalogue.h"
#include "data/Sqlite.h"
#include "richtext/DescriptionSearch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("İngilizce - Türkçe");

struct Descriptions {
    std::string bytes;
    std::vector<std::size_t> ends;
};

Descriptions load(const QString& path)
{
    SqliteDb db(path, SqliteDb::Access::ReadOnly);
    SqliteStatement statement = db.prepare(
        QStringLiteral("SELECT f_aciklama FROM %1 ORDER BY id").arg(Catalogue::tableFor(kCaption)));
    Descriptions descriptions;
    while (statement.step()) {
        descriptions.bytes.append(statement.utf8(0));
        descriptions.ends.push_back(descriptions.bytes.size());
    }
    return descriptions;
}

// Reads every description's shown text; the checksum is FNV-1a over the texts and their ends.
long long readAll(const Descriptions& descriptions, std::uint64_t& checksum)
{
    std::u16string shown;
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t begin = 0;
    for (const std::size_t end : descriptions.ends) {
        shown.clear();
        descriptionSearchText(std::string_view(descriptions.bytes).substr(begin, end - begin),
                              shown);
        for (const char16_t c : shown)
            hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0x10000u) * 1099511628211ull;
        begin = end;
    }
    checksum = hash;
    return static_cast<long long>(descriptions.ends.size());
}

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void run(const QString& label, const QString& path, int rounds)
{
    const Descriptions descriptions = load(path);
    std::uint64_t checksum = 0;
    std::vector<double> times;
    SearchBench::Timing timing;
    for (int i = 0; i < rounds; ++i) {
        const double start = threadMilliseconds();
        timing.rows = readAll(descriptions, checksum);
        times.push_back(threadMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    timing.median = times[times.size() / 2];
    timing.minimum = times.front();
    timing.maximum = times.back();
    std::printf("%-16s %8lld rows %7.1f MB  %9.1f ms (%9.1f .. %9.1f)  checksum %016llx\n",
                qPrintable(label), timing.rows, double(descriptions.bytes.size()) / 1e6,
                timing.median, timing.minimum, timing.maximum,
                static_cast<unsigned long long>(checksum));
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
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir folder;
    const QString scaled =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : folder.filePath(QStringLiteral("Kavrel.mdb"));
    const int rows = argc > 4 ? std::atoi(argv[4]) : 1000000;

    run(QStringLiteral("sample"), sample, rounds);
    if (!QFileInfo::exists(scaled))
        SearchBench::makeScaled(sample, kCaption, scaled, rows);
    run(QStringLiteral("scaled"), scaled, rounds);
    return 0;
}
