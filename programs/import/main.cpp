// kavrel-import: adds the entries of a dictd, StarDict or tab-separated dictionary, or the
// dictionaries of the old program's Jet database, to the dictionary database.

#include "cli/StandardOptions.h"
#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "legacy/ConversionProcess.h"
#include "programs/console/Printable.h"
#include "programs/import/Importer.h"
#include "programs/import/ProgressLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstring>
#include <new>
#include <optional>
#include <unistd.h>
#include <variant>

namespace {

constexpr int ExitFailure = 2;
constexpr int ExitInterrupted = 128 + SIGINT;

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void requestStop(int)
{
    stopRequested = true;
}

// Ctrl+C and the other signals that end a program only raise the flag: the import then rolls
// its transaction back and the file stays as it was.
void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Draws the progress line on standard error when that is a terminal, at most ten times a second.
class ProgressDisplay {
public:
    ProgressDisplay()
        : m_shown(isatty(STDERR_FILENO) == 1)
    {
        m_clock.start();
    }

    void update(qint64 done, qint64 total)
    {
        if (!m_shown || (done < total && m_clock.elapsed() - m_drawnAt < 100))
            return;
        m_drawnAt = m_clock.elapsed();
        QTextStream(stderr) << '\r' << Import::progressLine(done, total, m_drawnAt / 1000.0)
                            << Qt::flush;
        m_open = true;
    }

    // Ends the line, so that what follows starts on a line of its own.
    void finish()
    {
        if (m_open)
            QTextStream(stderr) << '\n' << Qt::flush;
        m_open = false;
    }

    double seconds() const { return m_clock.elapsed() / 1000.0; }

private:
    bool m_shown;
    bool m_open = false;
    QElapsedTimer m_clock;
    qint64 m_drawnAt = -1000;
};

// One line of the tool on standard error. The message names files and headwords of the source,
// whose control characters would break the line or command the terminal: they print as spaces.
void tell(QTextStream& err, const QString& message)
{
    err << "kavrel-import: " << Console::printable(message) << '\n';
}

// Standard error carries only the tool's own lines: Qt's notes about the environment of the
// offscreen platform mean nothing to the user.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        QTextStream err(stderr);
        tell(err, message);
    }
}

QString defaultDatabase()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Kavrel.mdb"));
}

// Ends the tool with a message: the exit status of a refused command line or failed import.
int fail(QTextStream& err, const QString& message)
{
    tell(err, message);
    return ExitFailure;
}

// The tool's options, described for --help.
struct Described {
    QCommandLineOption database{
        QStringLiteral("veritabani"),
        QStringLiteral("Sözlük veritabanı (öntanımlı: programın yanındaki Kavrel.mdb)."),
        QStringLiteral("DOSYA"), defaultDatabase()};
    QCommandLineOption dictionary{
        QStringLiteral("sozluk"),
        QStringLiteral("Doldurulacak sözlüğün seçicideki adı (bkz. --liste); eski Kavrel'in "
                       "veritabanından (mdb) aktarırken verilmezse bütün sözlükler."),
        QStringLiteral("BAŞLIK")};
    QCommandLineOption format{
        QStringLiteral("bicim"),
        QStringLiteral("Kaynağın biçimi: dictd, stardict, tab ya da mdb (öntanımlı: dosyalardan "
                       "anlaşılır)."),
        QStringLiteral("BİÇİM")};
    QCommandLineOption replace{
        QStringLiteral("degistir"),
        QStringLiteral("Sözlükteki girdileri silip yerlerine kaynağınkileri koyar.")};
    QCommandLineOption list{QStringLiteral("liste"), QStringLiteral("Sözlüklerin adlarını yazar.")};
    QCommandLineOption help = Cli::helpOption();
    QCommandLineOption version = Cli::versionOption();

    explicit Described(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("Bir dictd, StarDict ya da sekmeyle ayrılmış sözlüğün girdilerini "
                           "Kavrel.mdb dosyasındaki bir sözlüğe, eski Kavrel'in veritabanındaki "
                           "sözlükleri de aynı sözlüklere ekler."));
        parser.addOptions({database, dictionary, format, replace, list, help, version});
        parser.addPositionalArgument(
            QStringLiteral("KAYNAK"),
            QStringLiteral("Sözlüğün bir dosyası: .index ya da .dict(.dz) (dictd), .ifo "
                           "(StarDict), eski Kavrel'in Jet 4.0 veritabanı (mdb) ya da "
                           "\"başlık<SEKME>açıklama\" satırlarından oluşan UTF-8 metin."));
    }
};

// The import that a parsed command line asks for, or why it cannot be made.
std::variant<Import::Options, QString> importOptions(const QCommandLineParser& parser,
                                                     const Described& described)
{
    const QStringList sources = parser.positionalArguments();
    if (sources.size() != 1)
        return QStringLiteral("tek bir KAYNAK gerekli (kavrel-import --help)");

    Import::Options options;
    options.databasePath = parser.value(described.database);
    if (options.databasePath.isEmpty())
        return QStringLiteral("--veritabani bir dosya adı ister");
    options.caption = parser.value(described.dictionary);
    options.replace = parser.isSet(described.replace);
    options.converterProgram = QCoreApplication::applicationFilePath();
    options.sourcePath = sources.first();
    if (parser.isSet(described.format)) {
        options.format = Import::formatNamed(parser.value(described.format));
        if (!options.format)
            return QStringLiteral("bilinmeyen biçim «%1» (dictd, stardict, tab ya da mdb)")
                .arg(parser.value(described.format));
    }
    // The old program's database fills every dictionary it holds unless one is named.
    if (!parser.isSet(described.dictionary) &&
        !Import::isJetDatabase(options.sourcePath, options.format))
        return QStringLiteral("--sozluk gerekli (sözlükler: kavrel-import --liste)");
    return options;
}

// The warnings of a finished import on standard error, and what it added on standard output.
void printResult(const Import::Result& result, const Import::Options& options, double seconds,
                 QTextStream& out, QTextStream& err)
{
    for (const QString& warning : result.warnings)
        tell(err, QStringLiteral("uyarı: ") + warning);
    err.flush();
    const QString shownSeconds = QLocale(QLocale::Turkish).toString(seconds, 'f', 2);
    if (options.caption.isEmpty())
        out << QStringLiteral("%1 girdi eklendi: bütün sözlükler, %2 sn\n")
                   .arg(QString::number(result.added), shownSeconds);
    else
        out << QStringLiteral("%1 girdi eklendi: «%2» (%3), %4 sn\n")
                   .arg(QString::number(result.added), options.caption, result.table, shownSeconds);
}

// Runs the import with its progress line until it ends or Ctrl+C stops it: the exit status.
int runImport(const Import::Options& options, QTextStream& out, QTextStream& err)
{
    catchStopSignals();
    ProgressDisplay progress;
    try {
        const Import::Result result = Import::importDictionary(
            options, [&](qint64 done, qint64 total) { progress.update(done, total); },
            [] { return stopRequested.load(); });
        progress.finish();
        printResult(result, options, progress.seconds(), out, err);
    } catch (const EngineError& error) {
        progress.finish();
        return fail(err, error.message() + QStringLiteral("; veritabanı değişmedi"));
    } catch (const std::bad_alloc&) {
        progress.finish();
        return fail(err, QStringLiteral("bellek yetmedi; veritabanı değişmedi"));
    } catch (const Import::Interrupted&) {
        progress.finish();
        tell(err, QStringLiteral("kesildi; veritabanı değişmedi"));
        return ExitInterrupted;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The reading of the old program's Jet database, in a process of its own.
    if (argc == 4 && std::strcmp(argv[1], ConversionProcess::ChildArgument) == 0)
        return ConversionProcess::runChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    // Descriptions are laid out in text documents, which need fonts but never a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropQtNotes);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kavrel-import"));
    QTextStream err(stderr);
    QTextStream out(stdout);

    QCommandLineParser parser;
    const Described described(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(err, parser.errorText());
    if (const std::optional<QString> answer =
            Cli::standardAnswer(parser, QStringLiteral("kavrel-import"))) {
        out << *answer;
        return 0;
    }
    if (parser.isSet(described.list)) {
        for (const QString& caption : Catalogue::leafCaptions())
            out << caption << '\n';
        return 0;
    }
    const std::variant<Import::Options, QString> options = importOptions(parser, described);
    if (const auto* refusal = std::get_if<QString>(&options))
        return fail(err, *refusal);
    return runImport(std::get<Import::Options>(options), out, err);
}
