/*
 * Supplies the help and version options that every command shares. standardAnswer picks the text
 * they ask for. While the parser builds its help text, a stack-held translator is installed, so
 * only those headings come out in Turkish.
 */
#include "cli/StandardOptions.h"

#include <QCoreApplication>
#include <QTranslator>

namespace Cli {

namespace {

// The words that QCommandLineParser writes into a help text, in Turkish.
class ParserWords : public QTranslator {
public:
    // The translator loads nothing from a file, so it declares itself not empty.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // An empty result makes Qt fall back to the source text, so every other string of every
        // context stays as written.
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(sourceText, "Usage: %1") == 0)
            return QStringLiteral("Kullanım: %1");
        if (qstrcmp(sourceText, "[options]") == 0)
            return QStringLiteral("[seçenekler]");
        if (qstrcmp(sourceText, "Options:") == 0)
            return QStringLiteral("Seçenekler:");
        if (qstrcmp(sourceText, "Arguments:") == 0)
            return QStringLiteral("Argümanlar:");
        return {};
    }
};

} // namespace

QCommandLineOption helpOption()
{
    return {QStringLiteral("help"), QStringLiteral("Bu yardımı gösterir.")};
}

QCommandLineOption versionOption()
{
    return {QStringLiteral("version"), QStringLiteral("Programın sürümünü gösterir.")};
}

QString helpText(const QCommandLineParser& parser)
{
    ParserWords words;
    // The translator is removed before it leaves scope. It serves only this one call to helpText.
    QCoreApplication::installTranslator(&words);
    const QString text = parser.helpText();
    QCoreApplication::removeTranslator(&words);
    return text;
}

std::optional<QString> standardAnswer(const QCommandLineParser& parser, const QString& program)
{
    if (parser.isSet(helpOption()))
        return helpText(parser);
    // Help is checked first, so it wins when both options are given; the version comes from the
    // KAVREL_VERSION string macro.
    if (parser.isSet(versionOption()))
        return program + QStringLiteral(" " KAVREL_VERSION "\n");
    return std::nullopt;
}

} // namespace Cli
