// Times a search of every dictionary at once («TÜM KAVRELLER») beside the same search of one
// dictionary («İngilizce - Türkçe» unless --dictionary), for each kind of search (headword prefix,
// inside headwords, inside descriptions) and several words, interleaved round by round on the
// same file:
//   warm     the same connection searched again, its derived data in memory;
//   cached   a new connection, the cache folder of derived data filled (a later start);
//   no data  a new connection and an empty cache folder (the first start), which derives the data
//            and writes the cache.
// Before each new connection the database and the cache files are dropped from the system's file
// cache (posix_fadvise), unless --keep-page-cache. Then, in a process of its own, the resident
// memory after 20 searches of every dictionary, mixed words and kinds, with the cache filled and
// with it empty.
//   bench_all_dictionaries DATABASE [--rounds N] [--words w1,w2,...] [--dictionary CAPTION]
//                          [--keep-page-cache] [--kinds ...] [--cases ...] [--no-memory]

#include "bench/ProcessMemory.h"
#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "richtext/DescriptionSearch.h"
#include "search/WordSearch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kAllCaption = QStringLiteral("TÜM KAVRELLER");
constexpr int kMemorySearches = 20;

struct Kind {
    const char* name;
    const char* option;
    bool insideWord;
    bool insideDescription;
    // How many times the one dictionary's time the search of all may take.
    double goal;
};

const Kind kKinds[] = {
    {"headword prefix", "prefix", false, false, 2},
    {"inside headwords", "inside", true, false, 2},
    {"inside descriptions", "description", true, true, 3},
};

enum Case { Warm, Cached, NoData, CaseCount };
const char* const kCaseNames[CaseCount] = {"warm", "cached", "no data"};
const char* const kCaseOptions[CaseCount] = {"warm", "cached", "nodata"};

struct Settings {
    QString database;
    // The dictionary that the search of all is set beside.
    QString dictionary;
    QStringList words;
    int rounds = 5;
    bool dropPageCache = true;
    bool measured[CaseCount] = {true, true, true};
    QStringList kinds;
};

// The word search as the window runs it: the result opened, its rows counted and the current row
// read.
long long search(DbQuery& query, const QStringList& tables, const QString& word, const Kind& kind)
{
    WordSearch::run(query, {tables, word, kind.insideWord, kind.insideDescription});
    if (query.recordCount() > 0)
        query.fieldText(QStringLiteral("f_aciklama"));
    return query.recordCount();
}

std::unique_ptr<DbConnection> connect(const QString& path, const QString& cacheFolder)
{
    auto connection = std::make_unique<DbConnection>();
    connection->setPath(path);
    connection->open();
    connection->setDescriptionText(descriptionSearchText);
    connection->setCacheFolder(cacheFolder);
    return connection;
}

// Asks the system to drop a file's pages from its file cache; no root needed, and a file that
// nothing maps or writes loses them all.
void dropFromPageCache(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    ::close(file);
}

void dropFolderFromPageCache(const QString& folder)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        dropFromPageCache(files.next());
}

double timed(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One dictionary or all: its tables, the connection searched again, and its times by case.
struct Scope {
    QStringList tables;
    std::unique_ptr<DbConnection> warm;
    std::unique_ptr<DbQuery> query;
    long long rows = 0;
    std::vector<double> times[CaseCount];
};

// The rows of the search of all tables must be those of each table searched alone.
void checkRows(Scope& all, const QString& word, const Kind& kind)
{
    long long sum = 0;
    for (const QString& table : all.tables)
        sum += search(*all.query, {table}, word, kind);
    if (sum != all.rows) {
        std::fprintf(stderr, "«%s» %s: %lld rows of all tables, %lld table by table\n",
                     qPrintable(word), kind.name, all.rows, sum);
        std::exit(1);
    }
}

void timeSearches(const Settings& settings, const QString& filledCache)
{
    QTemporaryDir scratch;
    const QString emptyCache = scratch.filePath(QStringLiteral("empty"));
    Scope scopes[2];
    scopes[0].tables = Catalogue::tablesUnder(settings.dictionary);
    scopes[1].tables = Catalogue::tablesUnder(kAllCaption);
    for (Scope& scope : scopes) {
        scope.warm = connect(settings.database, filledCache);
        scope.query = std::make_unique<DbQuery>(scope.warm.get());
    }
    std::printf("«%s»: %lld table(s); «%s»: %lld tables; medians of %d rounds in ms; the system's "
                "file cache %s before each new connection\n\n",
                qPrintable(settings.dictionary), static_cast<long long>(scopes[0].tables.size()),
                qPrintable(kAllCaption), static_cast<long long>(scopes[1].tables.size()),
                settings.rounds, settings.dropPageCache ? "dropped" : "kept");
    std::printf("%-19s %-6s %-8s %10s %10s %10s %8s %8s %6s %5s\n", "kind", "word", "case", "one",
                "all", "each alone", "rows 1", "rows all", "ratio", "met");

    bool everyGoalMet = true;
    for (const Kind& kind : kKinds) {
        if (!settings.kinds.contains(QLatin1String(kind.option)))
            continue;
        std::vector<double> worst(CaseCount, 0);
        for (const QString& word : settings.words) {
            for (Scope& scope : scopes) {
                scope.rows = search(*scope.query, scope.tables, word, kind);
                for (auto& times : scope.times)
                    times.clear();
            }
            checkRows(scopes[1], word, kind);
            // What a search of all tables would cost as searches of each table alone.
            std::vector<double> alone;
            for (int round = 0; round < settings.rounds; ++round) {
                for (Scope& scope : scopes) {
                    if (settings.measured[Warm])
                        scope.times[Warm].push_back(
                            timed([&] { search(*scope.query, scope.tables, word, kind); }));
                }
                if (settings.measured[Warm])
                    alone.push_back(timed([&] {
                        for (const QString& table : scopes[1].tables)
                            search(*scopes[1].query, {table}, word, kind);
                    }));
                for (Scope& scope : scopes) {
                    for (const Case cold : {Cached, NoData}) {
                        if (!settings.measured[cold])
                            continue;
                        const QString folder = cold == Cached ? filledCache : emptyCache;
                        if (cold == NoData)
                            QDir(emptyCache).removeRecursively();
                        if (settings.dropPageCache) {
                            dropFromPageCache(settings.database);
                            dropFolderFromPageCache(folder);
                        }
                        scope.times[cold].push_back(timed([&] {
                            const auto connection = connect(settings.database, folder);
                            DbQuery query(connection.get());
                            if (search(query, scope.tables, word, kind) != scope.rows)
                                std::abort();
                        }));
                    }
                }
            }
            for (int c = 0; c < CaseCount; ++c) {
                if (!settings.measured[c])
                    continue;
                const double one = median(scopes[0].times[c]);
                const double all = median(scopes[1].times[c]);
                const double ratio = all / one;
                worst[size_t(c)] = std::max(worst[size_t(c)], ratio);
                everyGoalMet = everyGoalMet && ratio < kind.goal;
                const QByteArray each =
                    c == Warm ? QByteArray::number(median(alone), 'f', 3) : QByteArray("-");
                std::printf("%-19s %-6s %-8s %10.3f %10.3f %10s %8lld %8lld %6.2f %5s\n", kind.name,
                            qPrintable(word), kCaseNames[c], one, all, each.constData(),
                            scopes[0].rows, scopes[1].rows, ratio,
                            ratio < kind.goal ? "yes" : "no");
            }
            std::fflush(stdout);
        }
        for (int c = 0; c < CaseCount; ++c) {
            if (!settings.measured[c])
                continue;
            std::printf("%-19s worst ratio, %-7s %6.2f (goal < %.0f): %s\n", kind.name,
                        kCaseNames[c], worst[size_t(c)], kind.goal,
                        worst[size_t(c)] < kind.goal ? "met" : "not met");
        }
        std::printf("\n");
    }
    std::printf("every goal met: %s\n", everyGoalMet ? "yes" : "no");
}

void printMemory(const char* when)
{
    std::printf("  %-28s VmRSS %6.1f MB (own %5.1f, files %5.1f), VmHWM %6.1f MB\n", when,
                ProcessMemory::statusMegabytes("VmRSS"), ProcessMemory::statusMegabytes("RssAnon"),
                ProcessMemory::statusMegabytes("RssFile"), ProcessMemory::statusMegabytes("VmHWM"));
}

// The searches of all tables that the memory is measured after, in this process.
void searchForMemory(const Settings& settings, const QString& cacheFolder)
{
    printMemory("before opening");
    const auto connection = connect(settings.database, cacheFolder);
    DbQuery query(connection.get());
    const QStringList tables = Catalogue::tablesUnder(kAllCaption);
    for (int i = 0; i < kMemorySearches; ++i) {
        const Kind& kind = kKinds[i % std::size(kKinds)];
        search(query, tables, settings.words.at(i % settings.words.size()), kind);
    }
    printMemory("after 20 searches");
    std::fflush(stdout);
}

// Runs the memory measurement in a new process of this program, so that the timings' data does
// not count.
void measureMemory(const Settings& settings, const QString& cacheFolder, const char* label)
{
    std::printf("%d searches of all tables, words and kinds in turn, cache of derived data %s:\n",
                kMemorySearches, label);
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {settings.database, QStringLiteral("--words"), settings.words.join(u','),
                 QStringLiteral("--memory-with-cache"), cacheFolder});
    child.waitForFinished(-1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times a search of every dictionary beside one of a single dictionary."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The sample database (Kavrel.mdb)."));
    const QCommandLineOption rounds(QStringLiteral("rounds"),
                                    QStringLiteral("Rounds per case, at least 5."),
                                    QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption words(QStringLiteral("words"),
                                   QStringLiteral("The words searched, separated by commas."),
                                   QStringLiteral("words"), QStringLiteral("kitap,ev,su,a,book"));
    const QCommandLineOption dictionary(
        QStringLiteral("dictionary"), QStringLiteral("The one dictionary searched beside all."),
        QStringLiteral("caption"), QStringLiteral("İngilizce - Türkçe"));
    const QCommandLineOption keepPageCache(
        QStringLiteral("keep-page-cache"),
        QStringLiteral("Leave the files in the system's file cache before a new connection."));
    const QCommandLineOption memoryOnly(
        QStringLiteral("memory-with-cache"),
        QStringLiteral("Only the searches that the memory is measured after, with this cache "
                       "folder (the program runs itself so)."),
        QStringLiteral("folder"));
    const QCommandLineOption cases(
        QStringLiteral("cases"),
        QStringLiteral("The cases timed, separated by commas: warm, cached, nodata."),
        QStringLiteral("cases"), QStringLiteral("warm,cached,nodata"));
    const QCommandLineOption kinds(
        QStringLiteral("kinds"),
        QStringLiteral("The kinds of search timed: prefix, inside, description."),
        QStringLiteral("kinds"), QStringLiteral("prefix,inside,description"));
    const QCommandLineOption noMemory(QStringLiteral("no-memory"),
                                      QStringLiteral("Leave the memory measurement out."));
    parser.addOptions(
        {rounds, words, dictionary, keepPageCache, cases, kinds, noMemory, memoryOnly});
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    Settings settings;
    settings.database = parser.positionalArguments().first();
    settings.dictionary = parser.value(dictionary);
    settings.words = parser.value(words).split(u',', Qt::SkipEmptyParts);
    settings.rounds = std::max(5, parser.value(rounds).toInt());
    settings.dropPageCache = !parser.isSet(keepPageCache);
    const QStringList timedCases = parser.value(cases).split(u',');
    settings.kinds = parser.value(kinds).split(u',');
    for (const Case c : {Warm, Cached, NoData})
        settings.measured[c] = timedCases.contains(kCaseOptions[c]);
    if (!QFileInfo::exists(settings.database) || settings.words.isEmpty() ||
        !Catalogue::leafFor(settings.dictionary)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    if (parser.isSet(memoryOnly)) {
        searchForMemory(settings, parser.value(memoryOnly));
        return 0;
    }

    QTemporaryDir folder;
    const QString filledCache = folder.filePath(QStringLiteral("filled"));
    const QString emptyCache = folder.filePath(QStringLiteral("empty"));
    // Fills the cache with the derived data of every table, descriptions too.
    {
        const auto connection = connect(settings.database, filledCache);
        DbQuery query(connection.get());
        search(query, Catalogue::tablesUnder(kAllCaption), settings.words.first(), kKinds[2]);
    }
    timeSearches(settings, filledCache);
    if (parser.isSet(noMemory))
        return 0;
    std::printf("\n");
    measureMemory(settings, filledCache, "filled (a later start)");
    measureMemory(settings, emptyCache, "empty (the first start)");
    return 0;
}
