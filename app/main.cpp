#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/InstanceName.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "app/SelectedText.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/WindowPlatform.h"
#include "desktop/Shell.h"
#include "legacy/ConversionProcess.h"
#include "view/print/PrintDialogs.h"
#include "widgets/ErrorReport.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QPointer>
#include <QTextStream>

#include <cstring>
#include <optional>
#include <variant>

namespace {

void say(const QString& line)
{
    QTextStream(stderr) << "kavrel: " << line << Qt::endl;
}

int fail(const QString& line, int status)
{
    say(line);
    return status;
}

const QString kNoDisplay =
    QStringLiteral("ekran yok (DISPLAY ya da WAYLAND_DISPLAY tanımlı değil)");

// The exit status when the command line ends the start: its answer to --help or --version, or
// what is wrong with it; nothing when it asks for a lookup.
std::optional<int>
endOfParsing(const std::variant<CommandLine, CommandLineAnswer, CommandLineError>& parsed)
{
    if (const auto* answer = std::get_if<CommandLineAnswer>(&parsed)) {
        QTextStream(stdout) << answer->text;
        return 0;
    }
    if (const auto* error = std::get_if<CommandLineError>(&parsed))
        return fail(error->message, 2);
    return std::nullopt;
}

// The single instance of the database beside the program, claimed; needs an application object.
SingleInstance claimName()
{
    const InstanceName::Location socket =
        InstanceName::forDatabase(MainWindow::databaseFile(Paths::executableFolder()));
    SingleInstance instance(socket.path, socket.problem);
    instance.claim();
    return instance;
}

// Hands the request to the running program: the exit status, or nothing when that program
// ended meanwhile and this start took its place.
std::optional<int> handOver(SingleInstance& instance, const StartRequest& request,
                            const CommandLine& line)
{
    switch (instance.handOver(request, line.handOverWait)) {
    case SingleInstance::HandOver::Done:
        return 0;
    case SingleInstance::HandOver::Unanswered:
        return fail(QStringLiteral("çalışan Kavrel isteği karşılamadı"), 1);
    case SingleInstance::HandOver::TookOver:
        break;
    }
    return std::nullopt;
}

// A start with arguments, or one without a display, begins with the core application alone: a
// later start that reads no selection hands its request over without the connection to the
// display and the platform's plug-ins that cost most of a window application's start, and needs
// no display at all. The exit status when the start ends here; nothing when it goes on as a
// window application, with the name claimed in `instance` unless the arguments may hold the
// window application's options, which only it takes out.
std::optional<int> startWithCoreApplication(int& argc, char** argv, bool windows,
                                            std::optional<SingleInstance>& instance)
{
    QCoreApplication core(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (mayHoldWindowOptions(arguments))
        return windows ? std::nullopt : std::optional(fail(kNoDisplay, 1));
    const auto parsed = parseCommandLine(arguments);
    if (const std::optional<int> status = endOfParsing(parsed))
        return status;
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.selection && !windows)
        return fail(QStringLiteral("seçili metin okunamıyor: ") + kNoDisplay, 1);
    instance = claimName();
    if (instance->role() == SingleInstance::Role::Later && !line.selection) {
        if (const std::optional<int> status =
                handOver(*instance, requestFor(line, QString()), line))
            return status;
    }
    if (!windows && instance->role() != SingleInstance::Role::Later)
        return fail(QStringLiteral("pencere açılamıyor: ") + kNoDisplay, 1);
    return std::nullopt;
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Shows the window, carries the start's request out and runs the event loop until the window
// program ends: its exit status.
int runWindow(KavrelApplication& application, const Desktop& desktop, SingleInstance& instance,
              const StartRequest& request)
{
    application.prepareWindows();
    application.setWindowIcon(applicationIcon());
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::requested, &application, [](int signal) {
        QCoreApplication::exit(TerminationSignals::exitStatus(signal));
    });
    int status = 1;
    try {
        QPointer<MainWindow> frmMain = new MainWindow(desktop, Paths::executableFolder());
        frmMain->show();
        const auto take = [&frmMain, &desktop](const StartRequest& taken) {
            ErrorReport::guarded(desktop.messages, frmMain, [&] { frmMain->takeRequest(taken); });
        };
        // A plain start leaves the window as every start shows it.
        if (request != StartRequest{})
            take(request);
        if (instance.role() == SingleInstance::Role::First) {
            QObject::connect(&instance.server(), &InstanceServer::requested, frmMain, take);
            instance.server().serve();
        }
        // A signal taken while no event loop ran (a start-up message was up) ends the program
        // here; one that comes later ends the event loop.
        status = TerminationSignals::received() != 0
                     ? TerminationSignals::exitStatus(TerminationSignals::received())
                     : application.exec();
        delete frmMain;
    } catch (const ProcessExit& exit) {
        status = exit.status;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // The start-up's conversion of the old program's database, in a process of its own.
    if (argc == 4 && std::strcmp(argv[1], ConversionProcess::ChildArgument) == 0)
        return ConversionProcess::runChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));

    // Qt ends the process when the window application finds no platform to load: that is asked
    // first. A plain start that can open windows goes on at once, so that a first start costs
    // what it did.
    const bool windows = canOpenWindows(argumentsOf(argc, argv));
    std::optional<SingleInstance> instance;
    if (argc > 1 || !windows) {
        if (const std::optional<int> status =
                startWithCoreApplication(argc, argv, windows, instance))
            return *status;
    }

    // The desktop's own dialogs, shell and notification area; this program converts.
    DesktopMessageBox messages;
    DesktopPrintDialogs printDialogs;
    DesktopShell shell;
    // A later start hands its request over before it loads fonts or makes widgets.
    KavrelApplication application(argc, argv, KavrelApplication::Windows::Later);
    const Desktop desktop{messages,
                          printDialogs,
                          shell,
                          [](DescriptionViewer& viewer) { return viewer.exec(); },
                          &QSystemTrayIcon::isSystemTrayAvailable,
                          QCoreApplication::applicationFilePath()};
    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const std::optional<int> status = endOfParsing(parsed))
        return *status;
    const CommandLine& line = std::get<CommandLine>(parsed);
    const StartRequest request =
        requestFor(line, line.selection ? selectedLookupText() : QString());
    if (!instance)
        instance = claimName();
    if (instance->role() == SingleInstance::Role::Later) {
        if (const std::optional<int> status = handOver(*instance, request, line))
            return *status;
    }
    if (instance->role() == SingleInstance::Role::First)
        instance->listen();
    if (instance->role() == SingleInstance::Role::Alone)
        say(instance->problem() +
            QStringLiteral("; bu pencere sonraki başlatmaların isteklerini almayacak"));

    const int status = runWindow(application, desktop, *instance, request);
    // The server ends while the application that it works in is still there.
    instance.reset();
    return status;
}
