#include "app/CommandLine.h"

#include "app/LookupText.h"
#include "data/Catalogue.h"

namespace {

const QString kCaption = QStringLiteral("--sozluk");
const QString kSelection = QStringLiteral("--secim");
const QString kWait = QStringLiteral("--bekleme");

// Whether the argument at `i` is an option that takes a value, given as "--name=value" or as the
// next argument (then `i` moves past it).
enum class Value { OtherArgument, Given, Missing };
Value optionValue(const QString& option, const QStringList& arguments, qsizetype& i, QString& value)
{
    const QString& argument = arguments.at(i);
    if (argument.startsWith(option + u'=')) {
        value = argument.mid(option.size() + 1);
        return Value::Given;
    }
    if (argument != option)
        return Value::OtherArgument;
    if (i + 1 == arguments.size())
        return Value::Missing;
    value = arguments.at(++i);
    return Value::Given;
}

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
        QString value;
        if (argument == kSelection) {
            line.selection = true;
        } else if (const Value caption = optionValue(kCaption, arguments, i, value);
                   caption != Value::OtherArgument) {
            if (caption == Value::Missing)
                return CommandLineError{QStringLiteral("%1 bir sözlük adı ister").arg(kCaption)};
            line.caption = value;
            captionGiven = true;
        } else if (const Value wait = optionValue(kWait, arguments, i, value);
                   wait != Value::OtherArgument) {
            bool number = false;
            const uint seconds = value.toUInt(&number);
            if (wait == Value::Missing || !number)
                return CommandLineError{QStringLiteral("%1 bir saniye sayısı ister").arg(kWait)};
            line.handOverWait = std::chrono::seconds(seconds);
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
        QString value;
        if (argument == kSelection ||
            optionValue(kCaption, arguments, i, value) != Value::OtherArgument ||
            optionValue(kWait, arguments, i, value) != Value::OtherArgument)
            continue;
        if (argument.startsWith(u'-'))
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
