/*
 * Quotes options and offending arguments as the user typed them, for the commands' messages.
 */
#include "cli/OptionSpelling.h"

#include <algorithm>

namespace Cli {

QString spelled(const QCommandLineOption& option)
{
    return QStringLiteral("--") + option.names().first();
}

QString argumentNaming(const QStringList& arguments, const QStringList& names)
{
    const auto naming =
        std::find_if(arguments.begin(), arguments.end(), [&names](const QString& argument) {
            // Only the part before the first "=" is compared, so "--mode=x" names "mode". With no
            // match, the function falls back to last(), so the argument list must not be empty.
            return argument.startsWith(u"--") &&
                   names.contains(argument.mid(2).section(u'=', 0, 0));
        });
    return naming == arguments.end() ? arguments.last() : *naming;
}

QString unknownOption(const QStringList& arguments, const QStringList& names)
{
    return QStringLiteral("bilinmeyen seçenek: %1").arg(argumentNaming(arguments, names));
}

} // namespace Cli
