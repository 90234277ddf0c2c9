#include "KavrelApplication.h"

#include "ErrorReport.h"

#include <exception>

KavrelApplication::KavrelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool KavrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorReport::show(activeWindow(), QString::fromUtf8(error.what()));
    }
    return false;
}
