#include "cli/StandardOptions.h"

namespace Cli {

QCommandLineOption helpOption()
{
    return {QStringLiteral("help"), QStringLiteral("Bu yardımı gösterir.")};
}

QCommandLineOption versionOption()
{
    return {QStringLiteral("version"), QStringLiteral("Programın sürümünü gösterir.")};
}

std::optional<QString> standardAnswer(const QCommandLineParser& parser, const QString& program)
{
    if (parser.isSet(helpOption()))
        return parser.helpText();
    if (parser.isSet(versionOption()))
        return program + QStringLiteral(" " KAVREL_VERSION "\n");
    return std::nullopt;
}

} // namespace Cli
