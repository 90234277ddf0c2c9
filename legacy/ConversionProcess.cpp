#include "legacy/ConversionProcess.h"

#include "data/EngineError.h"
#include "legacy/JetReplacement.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace ConversionProcess {
namespace {

// The lines of the child, fields separated by tabs:
//   ilerleme <table> <tables> <done> <total> <caption>   progress
//   satir <table> <rows>                                 rows copied into a table
//   bilinmeyen <name>                                    a table the catalogue does not know
//   uyari <sentence>                                     a warning of the reader
//   hata <message>                                       the conversion failed
//   tamam                                                the converted file is complete
const QString Progress = QStringLiteral("ilerleme");
const QString Rows = QStringLiteral("satir");
const QString Unknown = QStringLiteral("bilinmeyen");
const QString Warning = QStringLiteral("uyari");
const QString Failure = QStringLiteral("hata");
const QString Done = QStringLiteral("tamam");

// How often the child tells its progress within a table.
constexpr qint64 TellEveryMs = 25;

void tell(const QStringList& fields)
{
    QString line = fields.join(QLatin1Char('\t'));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// What the child has told so far.
struct ChildReport {
    JetConversion::Outcome outcome;
    JetConversion::Progress last;
    QString failure;
    bool done = false;
};

// Takes in one line of the child, without its line end; whether it told progress.
bool takeLine(const QString& line, ChildReport& report)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields[0] == Progress && fields.size() == 6) {
        report.last = {fields[5], fields[1].toInt(), fields[2].toInt(), fields[3].toLongLong(),
                       fields[4].toLongLong()};
        return true;
    }
    if (fields[0] == Rows && fields.size() == 3)
        report.outcome.rows.insert(fields[1], fields[2].toLongLong());
    else if (fields[0] == Unknown && fields.size() == 2)
        report.outcome.unknownTables.append(fields[1]);
    else if (fields[0] == Warning && fields.size() == 2)
        report.outcome.warnings.append(fields[1]);
    else if (fields[0] == Failure && fields.size() == 2)
        report.failure = fields[1];
    else if (fields[0] == Done)
        report.done = true;
    return false;
}

} // namespace

int runChild(const QString& source, const QString& target)
{
    // A child whose program was killed goes with it: its half-written file is thrown away by the
    // next start, which converts anew.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 2;
    QElapsedTimer clock;
    clock.start();
    qint64 toldAt = -TellEveryMs;
    QString toldCaption;
    try {
        const JetConversion::Outcome outcome =
            JetReplacement::convertHere(source, target, [&](const JetConversion::Progress& p) {
                if (p.caption != toldCaption || p.done == p.total ||
                    clock.elapsed() - toldAt >= TellEveryMs) {
                    toldAt = clock.elapsed();
                    toldCaption = p.caption;
                    tell({Progress, QString::number(p.table), QString::number(p.tables),
                          QString::number(p.done), QString::number(p.total), p.caption});
                }
                return true;
            });
        for (auto it = outcome.rows.cbegin(); it != outcome.rows.cend(); ++it)
            tell({Rows, it.key(), QString::number(it.value())});
        for (const QString& name : outcome.unknownTables)
            tell({Unknown, name});
        for (const QString& warning : outcome.warnings)
            tell({Warning, warning});
        tell({Done});
        return 0;
    } catch (const EngineError& error) {
        tell({Failure, error.message()});
    } catch (const std::exception& error) {
        tell({Failure, QString::fromLocal8Bit(error.what())});
    }
    return 2;
}

JetConversion::Outcome convert(const QString& program, const QString& source, const QString& target,
                               const JetConversion::ProgressCallback& progress, int silenceLimitMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QLatin1String(ChildArgument), source, target});
    if (!child.waitForStarted())
        throw EngineError(QStringLiteral("Dönüştürme başlatılamadı: %1").arg(child.errorString()));
    const auto stop = [&child](const EngineError* error) {
        child.kill();
        child.waitForFinished();
        if (error != nullptr)
            throw *error;
        throw JetConversion::Stopped{};
    };

    ChildReport report;
    QElapsedTimer silence;
    silence.start();
    const auto readLines = [&] {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).chopped(1);
            silence.restart();
            if (takeLine(line, report) && !progress(report.last))
                stop(nullptr);
        }
    };
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        readLines();
        // Told again while the child is quiet, so that the window goes on painting.
        if (!report.last.caption.isEmpty() && !progress(report.last))
            stop(nullptr);
        if (silence.elapsed() > silenceLimitMs) {
            const EngineError silent(QStringLiteral("Dosya okunurken okuyucu yanıt vermedi "
                                                    "(bozuk sayfa)"),
                                     EngineError::Cause::DamagedFile);
            stop(&silent);
        }
    }
    readLines();
    if (report.done && child.exitStatus() == QProcess::NormalExit)
        return report.outcome;
    if (!report.failure.isEmpty())
        throw EngineError(report.failure);
    throw EngineError(QStringLiteral("Dosya okunurken okuyucu çöktü (bozuk sayfa)"),
                      EngineError::Cause::DamagedFile);
}

} // namespace ConversionProcess
