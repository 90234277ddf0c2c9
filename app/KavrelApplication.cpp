#include "app/KavrelApplication.h"

#include "app/Accessibility.h"
#include "app/HeapPolicy.h"
#include "app/QtTranslations.h"
#include "widgets/CheckBoxMetricsStyle.h"
#include "widgets/Fonts.h"

#include <QLocale>

namespace {

// The argument count, once the heap's policy is set: before QApplication allocates anything.
int& withHeapPolicy(int& argc)
{
    keepLargeBuffersOffTheHeap();
    return argc;
}

} // namespace

KavrelApplication::KavrelApplication(int& argc, char** argv, Windows windows)
    : QApplication(withHeapPolicy(argc), argv)
{
    // The window's class on X11 (the desktop entry's StartupWMClass) whatever name started the
    // program, and its application id on Wayland: the desktop groups it under its entry.
    setApplicationName(QStringLiteral("kavrel"));
    setDesktopFileName(QStringLiteral(KAVREL_APP_ID));
    if (windows == Windows::Now)
        prepareWindows();
}

void KavrelApplication::prepareWindows()
{
    installQtTranslations(*this, QLocale::system());
    ensureTahoma();
    setStyle(new CheckBoxMetricsStyle);
    installAccessibleFactories();
}
