#include "app/KavrelApplication.h"

#include "app/Accessibility.h"
#include "app/ErrorReport.h"
#include "widgets/Fonts.h"

KavrelApplication::KavrelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    ensureTahoma();
    installAccessibleFactories();
}

bool KavrelApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ErrorReport::guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
