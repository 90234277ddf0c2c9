#include "app/CommandLine.h"

#include "app/LookupText.h"
#include "data/Catalogue.h"

namespace {

const QString kCaption = QStringLiteral("--sozluk");
const QString kSelection = QStringLiteral("--secim");

} // namespace

std::variant<CommandLine, CommandLineError> parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool captionGiven = false;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u"--")) {
            words.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (argument == kSelection) {
            line.selection = true;
        } else if (argument == kCaption || argument.startsWith(kCaption + u'=')) {
            if (argument != kCaption) {
                line.caption = argument.mid(kCaption.size() + 1);
            } else if (i + 1 < arguments.size()) {
                line.caption = arguments.at(++i);
            } else {
                return CommandLineError{QStringLiteral("%1 bir sözlük adı ister").arg(kCaption)};
            }
            captionGiven = true;
        } else {
            return CommandLineError{QStringLiteral("bilinmeyen seçenek: %1").arg(argument)};
        }
    }
    if (captionGiven && !Catalogue::leafFor(line.caption))
        return CommandLineError{QStringLiteral("bilinmeyen sözlük: %1").arg(line.caption)};
    if (line.selection && !words.isEmpty())
        return CommandLineError{
            QStringLiteral("%1 bir kelime almaz: %2").arg(kSelection, words.first())};
    line.word = words.join(u' ');
    return line;
}

bool mayHoldWindowOptions(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--")
            return false;
        if (argument == kCaption)
            ++i;
        else if (argument.startsWith(u'-') && argument != kSelection &&
                 !argument.startsWith(kCaption + u'='))
            return true;
    }
    return false;
}

StartRequest requestFor(const CommandLine& line, const QString& selectedText)
{
    StartRequest request;
    request.caption = line.caption;
    request.word = line.selection ? selectedText : lookupText(line.word);
    if (!request.word.isEmpty())
        request.action = StartRequest::Action::Search;
    else if (line.selection)
        request.action = StartRequest::Action::Clear;
    return request;
}
