#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "app/InstanceName.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "app/SelectedText.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "legacy/ConversionProcess.h"

#include <QFile>
#include <QPointer>
#include <QTextStream>

#include <cstring>
#include <optional>
#include <variant>

using namespace std::chrono_literals;

namespace {

// How long a later start waits for the running program to carry out its request; the running
// program may itself be starting.
constexpr auto kHandOverWait = 30s;

int usageError(const CommandLineError& error)
{
    QTextStream(stderr) << "kavrel: " << error.message << Qt::endl;
    return 2;
}

QString instanceName()
{
    return InstanceName::forDatabase(MainWindow::databaseFile(Paths::executableFolder()));
}

int handOver(SingleInstance& instance, const StartRequest& request)
{
    if (instance.handOver(request, kHandOverWait))
        return 0;
    QTextStream(stderr) << "kavrel: çalışan Kavrel isteği karşılamadı" << Qt::endl;
    return 1;
}

// A later start with words hands its request over with the core application alone, without the
// connection to the display and the platform's plug-ins that cost most of a window
// application's start. The exit status when it is done; nothing when the start goes on as a
// window application: it may be the first, it reads the selection, or its arguments may hold the
// window application's options. A start without arguments goes on at once, so that a first
// start costs what it did.
std::optional<int> handOverWithoutDisplay(int& argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    QCoreApplication core(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (mayHoldWindowOptions(arguments))
        return std::nullopt;
    const auto parsed = parseCommandLine(arguments);
    if (const auto* error = std::get_if<CommandLineError>(&parsed))
        return usageError(*error);
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.selection)
        return std::nullopt;
    SingleInstance instance(instanceName());
    if (!instance.findRunning())
        return std::nullopt;
    return handOver(instance, requestFor(line, QString()));
}

} // namespace

int main(int argc, char** argv)
{
    // The start-up's conversion of the old program's database, in a process of its own.
    if (argc == 4 && std::strcmp(argv[1], ConversionProcess::ChildArgument) == 0)
        return ConversionProcess::runChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));

    if (const std::optional<int> status = handOverWithoutDisplay(argc, argv))
        return *status;

    // A later start hands its request over before it loads fonts or makes widgets.
    KavrelApplication application(argc, argv, KavrelApplication::Windows::Later);
    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const auto* error = std::get_if<CommandLineError>(&parsed))
        return usageError(*error);
    const CommandLine& line = std::get<CommandLine>(parsed);
    const StartRequest request =
        requestFor(line, line.selection ? selectedLookupText() : QString());

    SingleInstance instance(instanceName());
    if (instance.claim() == SingleInstance::Role::Later)
        return handOver(instance, request);

    application.prepareWindows();
    application.setWindowIcon(applicationIcon());
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::requested, &application, [](int signal) {
        QCoreApplication::exit(TerminationSignals::exitStatus(signal));
    });
    try {
        QPointer<MainWindow> frmMain = new MainWindow(Paths::executableFolder());
        frmMain->show();
        const auto take = [&frmMain](const StartRequest& taken) {
            ErrorReport::guarded(frmMain, [&] { frmMain->takeRequest(taken); });
        };
        // A plain start leaves the window as every start shows it.
        if (request != StartRequest{})
            take(request);
        QObject::connect(&instance.server(), &InstanceServer::requested, frmMain, take);
        instance.server().serve();
        // A signal taken while no event loop ran (a start-up message was up) ends the program
        // here; one that comes later ends the event loop.
        const int status = TerminationSignals::received() != 0
                               ? TerminationSignals::exitStatus(TerminationSignals::received())
                               : application.exec();
        delete frmMain;
        return status;
    } catch (const ProcessExit& exit) {
        return exit.status;
    }
}
