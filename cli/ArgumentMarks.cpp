/*
 * Marks arguments before QCommandLineParser reads them and removes the marks afterwards. A NUL
 * placed in front of a single-dash word makes the parser keep it as a word. A bare value-optional
 * option gets "=" plus NUL, which the parser hands back as the value NUL.
 */
#include "cli/ArgumentMarks.h"

namespace Cli {
namespace {

constexpr QChar Mark = u'\0';

QString leftOutSuffix()
{
    return QStringLiteral("=") + Mark;
}

} // namespace

QStringList marked(const QStringList& arguments, const QStringList& valueOptional)
{
    QStringList marked;
    for (const QString& argument : arguments) {
        // A lone "-" (size 1) and every "--name" pass untouched; "-lik" becomes NUL followed by
        // "-lik".
        if (argument.size() > 1 && argument.startsWith(u'-') && !argument.startsWith(u"--"))
            marked.append(Mark + argument);
        else if (valueOptional.contains(argument))
            marked.append(argument + leftOutSuffix());
        else
            marked.append(argument);
    }
    return marked;
}

QString unmarked(const QString& argument)
{
    if (argument.startsWith(Mark))
        return argument.mid(1);
    // A word still ending in "=" plus NUL, such as "--name" marked but read as a word, loses that
    // suffix and reads as written.
    return argument.endsWith(leftOutSuffix()) ? argument.chopped(leftOutSuffix().size()) : argument;
}

QStringList unmarkedWords(const QStringList& words)
{
    QStringList unmarkedWords;
    unmarkedWords.reserve(words.size());
    for (const QString& word : words)
        unmarkedWords.append(unmarked(word));
    return unmarkedWords;
}

bool isLeftOut(const QString& value)
{
    return value == Mark;
}

} // namespace Cli
