#include "app/CommandLine.h"

#include "app/LookupText.h"
#include "data/Catalogue.h"

#include <QCommandLineParser>

#include <algorithm>

namespace {

// A command line cannot hold a NUL character: put before an argument that begins with one dash,
// it keeps the parser from reading a word such as "-lik" as an option; it is taken off the words
// and values again. Qt's window options begin with one dash too: mayHoldWindowOptions() reads
// the arguments unmarked.
constexpr QChar kWordMark = u'\0';

QStringList marked(const QStringList& arguments)
{
    QStringList marked;
    for (const QString& argument : arguments) {
        const bool oneDash =
            argument.size() > 1 && argument.startsWith(u'-') && !argument.startsWith(u"--");
        marked.append(oneDash ? kWordMark + argument : argument);
    }
    return marked;
}

QString unmarked(const QString& argument)
{
    return argument.startsWith(kWordMark) ? argument.mid(1) : argument;
}

// The program's options, described for --help.
struct Options {
    QCommandLineOption caption{
        QStringLiteral("sozluk"),
        QStringLiteral("Önce seçilecek sözlük, pencerenin gösterdiği ve \"kavrel-ara --liste\" "
                       "komutunun yazdığı adıyla; örneğin \"İngilizce - Türkçe\"."),
        QStringLiteral("SÖZLÜK")};
    QCommandLineOption selection{
        QStringLiteral("secim"),
        QStringLiteral("Herhangi bir programda en son seçilen metni, seçili metin yoksa panodaki "
                       "metni arar; kelime almaz.")};
    QCommandLineOption wait{QStringLiteral("bekleme"),
                            QStringLiteral("Açık pencerenin isteği karşılamasını bekleme süresi."),
                            QStringLiteral("SANİYE")};
    QCommandLineOption help{QStringLiteral("help"), QStringLiteral("Bu yardımı gösterir.")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("Programın sürümünü gösterir.")};

    explicit Options(QCommandLineParser& parser)
    {
        wait.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.setApplicationDescription(
            QStringLiteral("Türkçe sözlüklerde ve başvuru kitaplarında bir pencerede arar. Bir "
                           "pencere açıksa sonraki başlatmalar isteklerini ona verir."));
        parser.addOptions({caption, selection, wait, help, version});
        parser.addPositionalArgument(
            QStringLiteral("KELİME..."),
            QStringLiteral("Aranacak kelimeler, bir boşlukla birleştirilir; \"--\" seçenekleri "
                           "bitirir, ardından gelenler \"--\" ile başlasa da kelimedir."),
            QStringLiteral("[--] [KELİME...]"));
    }
};

// Parses the arguments after the program's name.
bool parse(QCommandLineParser& parser, const QStringList& arguments)
{
    return parser.parse(QStringList{QStringLiteral("kavrel")} + arguments);
}

// An option as it is written on the command line.
QString spelled(const QCommandLineOption& option)
{
    return QStringLiteral("--") + option.names().first();
}

QString needsName(const Options& options)
{
    return QStringLiteral("%1 bir sözlük adı ister").arg(spelled(options.caption));
}

QString needsSeconds(const Options& options)
{
    return QStringLiteral("%1 bir saniye sayısı ister").arg(spelled(options.wait));
}

// The first argument that names one of the options, alone or with a value attached.
QString argumentNaming(const QStringList& arguments, const QStringList& names)
{
    const auto naming =
        std::find_if(arguments.begin(), arguments.end(), [&names](const QString& argument) {
            return argument.startsWith(u"--") &&
                   names.contains(argument.mid(2).section(u'=', 0, 0));
        });
    return naming == arguments.end() ? arguments.last() : *naming;
}

// The parser's refusal as one line: an unknown option, a value missing at the end, or a value
// given to an option that takes none.
QString refusal(const QCommandLineParser& parser, const Options& options,
                const QStringList& arguments)
{
    const QString unknown = QStringLiteral("bilinmeyen seçenek: %1");
    if (!parser.unknownOptionNames().isEmpty())
        return unknown.arg(argumentNaming(arguments, parser.unknownOptionNames().mid(0, 1)));
    if (arguments.last() == spelled(options.caption))
        return needsName(options);
    if (arguments.last() == spelled(options.wait))
        return needsSeconds(options);
    return unknown.arg(argumentNaming(arguments, options.selection.names() + options.help.names() +
                                                     options.version.names()));
}

} // namespace

std::variant<CommandLine, CommandLineAnswer, CommandLineError>
parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options(parser);
    if (!parse(parser, marked(arguments)))
        return CommandLineError{refusal(parser, options, arguments)};
    if (parser.isSet(options.help))
        return CommandLineAnswer{parser.helpText()};
    if (parser.isSet(options.version))
        return CommandLineAnswer{QStringLiteral("kavrel " KAVREL_VERSION "\n")};

    CommandLine line;
    line.caption = unmarked(parser.value(options.caption));
    if (parser.isSet(options.caption) && !Catalogue::leafFor(line.caption))
        return CommandLineError{QStringLiteral("bilinmeyen sözlük: %1").arg(line.caption)};
    if (parser.isSet(options.wait)) {
        bool number = false;
        const uint seconds = unmarked(parser.value(options.wait)).toUInt(&number);
        if (!number)
            return CommandLineError{needsSeconds(options)};
        line.handOverWait = std::chrono::seconds(seconds);
    }
    QStringList words = parser.positionalArguments();
    std::transform(words.begin(), words.end(), words.begin(), unmarked);
    line.selection = parser.isSet(options.selection);
    if (line.selection && !words.isEmpty())
        return CommandLineError{QStringLiteral("%1 bir kelime almaz: %2")
                                    .arg(spelled(options.selection), words.first())};
    line.word = words.join(u' ');
    return line;
}

bool mayHoldWindowOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options(parser);
    parse(parser, arguments);
    return !parser.unknownOptionNames().isEmpty();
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
