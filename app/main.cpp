#include "app/AppIcon.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"

#include <QPointer>

int main(int argc, char** argv)
{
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
