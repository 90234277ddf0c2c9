#include "app/WindowPlatform.h"

namespace {

// The platforms that the command line names, as Qt reads it: the last "-platform NAME" or
// "--platform NAME" anywhere.
QString platformArgument(const QStringList& arguments)
{
    QString named;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"-platform" || argument == u"--platform")
            named = arguments.at(++i);
    }
    return named;
}

} // namespace

bool canOpenWindows(const QStringList& arguments)
{
    QString named = platformArgument(arguments);
    if (named.isEmpty())
        named = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (named.isEmpty())
        return x11 || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    for (const QString& platform : named.split(u';', Qt::SkipEmptyParts)) {
        // A platform's options follow its name after a colon.
        if (platform.section(u':', 0, 0) != u"xcb" || x11)
            return true;
    }
    return false;
}
