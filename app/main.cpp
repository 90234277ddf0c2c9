#include "app/AppIcon.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "legacy/ConversionProcess.h"

#include <QFile>
#include <QPointer>

#include <cstring>

int main(int argc, char** argv)
{
    // The start-up's conversion of the old program's database, in a process of its own.
    if (argc == 4 && std::strcmp(argv[1], ConversionProcess::ChildArgument) == 0)
        return ConversionProcess::runChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    KavrelApplication application(argc, argv);
    application.setWindowIcon(applicationIcon());
    try {
        QPointer<MainWindow> frmMain = new MainWindow;
        frmMain->show();
        const int status = application.exec();
        delete frmMain;
        return status;
    } catch (const ProcessExit& exit) {
        return exit.status;
    }
}
