// Importing FreeDict's English-Turkish dictionary: runs the kavrel-import program on Debian's
// dictd files into a fresh database, as a user would, and prints the wall time of the whole
// command (start-up included) and the time the program reports, median over repeated runs.
//
//   bench_import [runs] [dictd index]

#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Name of the dictionary that the import program is told to fill, passed after --sozluk.
const QString caption = QStringLiteral("İngilizce - Türkçe");

// Summary of one set of runs, in seconds.
struct Figures {
    double median;
    double fastest;
    double slowest;
};

// Takes the values by copy so that sorting leaves the caller's vector as it was; the median is the
// element at size / 2, the upper middle for even counts (sorted {1, 2, 3, 4} gives 3). The vector
// must not be empty.
Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// Counts the rows the import left in the table, through a read-only connection opened after the
// process has finished.
qint64 rowCount(const QString& database)
{
    SqliteDb db(database, SqliteDb::Access::ReadOnly);
    SqliteStatement count =
        db.prepare(QStringLiteral("SELECT count(*) FROM t_kavrel_ingilizce_turkce"));
    count.step();
    return count.integer(0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int runs = arguments.size() > 1 ? arguments[1].toInt() : 9;
    const QString index = arguments.size() > 2
                              ? arguments[2]
                              : QStringLiteral("/usr/share/dictd/freedict-eng-tur.index");

    // The temporary folder and the database in it are removed when main returns.
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Kavrel.mdb"));
    {
        SqliteDb db(database, SqliteDb::Access::Create);
        Schema::createAllDictionaryTables(db);
    }

    // Group 1 is the number of entries added and group 2 the seconds with a decimal comma; the
    // pattern is anchored with ^, so the report must start the output.
    static const QRegularExpression reported(
        QStringLiteral("^(\\d+) girdi eklendi: .*, ([0-9,]+) sn"));
    std::vector<double> wall;
    std::vector<double> own;
    qint64 rows = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer clock;
        // Started before the process, so the wall time includes its start-up.
        clock.start();
        // --degistir: every run fills the same empty table.
        process.start(QStringLiteral(KAVREL_IMPORT_BIN),
                      {QStringLiteral("--veritabani"), database, QStringLiteral("--sozluk"),
                       caption, QStringLiteral("--degistir"), index});
        // -1 waits with no timeout.
        process.waitForFinished(-1);
        wall.push_back(clock.elapsed() / 1000.0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch match = reported.match(out);
        // A non-zero exit or a missing report ends the benchmark, printing both output streams.
        if (process.exitCode() != 0 || !match.hasMatch()) {
            std::fprintf(stderr, "kavrel-import failed: %s%s\n", qPrintable(out),
                         qPrintable(QString::fromUtf8(process.readAllStandardError())));
            return 1;
        }
        // The decimal comma is turned into a point before parsing: "3,25" gives 3.25.
        own.push_back(match.captured(2).replace(u',', u'.').toDouble());
        // Checked on every run, so each import must leave exactly the count it reports.
        rows = rowCount(database);
        if (rows != match.captured(1).toLongLong()) {
            std::fprintf(stderr, "the table holds %lld rows, not %s\n", rows,
                         qPrintable(match.captured(1)));
            return 1;
        }
    }
    const Figures whole = figures(wall);
    const Figures reportedTime = figures(own);
    std::printf("%s: %lld rows, %d runs\n", qPrintable(index), rows, runs);
    std::printf("whole command:     median %.2f s (%.2f .. %.2f)\n", whole.median, whole.fastest,
                whole.slowest);
    std::printf("reported by it:    median %.2f s (%.2f .. %.2f)\n", reportedTime.median,
                reportedTime.fastest, reportedTime.slowest);
    return 0;
}
