#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "app/InstanceName.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "app/SelectedText.h"
#include "app/SingleInstance.h"

#include <QPointer>
#include <QTextStream>

#include <variant>

using namespace std::chrono_literals;

namespace {

// How long a later start waits for the running program to carry out its request; the running
// program may itself be starting.
constexpr auto kHandOverWait = 30s;

} // namespace

int main(int argc, char** argv)
{
    // A later start hands its request over before it loads fonts or makes widgets.
    KavrelApplication application(argc, argv, KavrelApplication::Windows::Later);
    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        QTextStream(stderr) << "kavrel: " << error->message << Qt::endl;
        return 2;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    const StartRequest request =
        requestFor(line, line.selection ? selectedLookupText() : QString());

    const QString databaseFolder = Paths::executableFolder();
    SingleInstance instance(InstanceName::forDatabase(MainWindow::databaseFile(databaseFolder)));
    if (instance.claim() == SingleInstance::Role::Later) {
        if (instance.handOver(request, kHandOverWait))
            return 0;
        QTextStream(stderr) << "kavrel: çalışan Kavrel isteği karşılamadı" << Qt::endl;
        return 1;
    }

    application.prepareWindows();
    application.setWindowIcon(applicationIcon());
    try {
        QPointer<MainWindow> frmMain = new MainWindow(databaseFolder);
        frmMain->show();
        const auto take = [&frmMain](const StartRequest& taken) {
            ErrorReport::guarded(frmMain, [&] { frmMain->takeRequest(taken); });
        };
        // A plain start leaves the window as every start shows it.
        if (request != StartRequest{})
            take(request);
        QObject::connect(&instance.server(), &InstanceServer::requested, frmMain, take);
        const int status = application.exec();
        delete frmMain;
        return status;
    } catch (const ProcessExit& exit) {
        return exit.status;
    }
}
