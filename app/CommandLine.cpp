/*
 * Parses the window program's arguments with QCommandLineParser into a CommandLine, an answer for
 * --help or --version, or a one-line error, and turns a parsed line into the StartRequest that the
 * window carries out. Options registers every option on the parser it is given, so
 * parseCommandLine and mayHoldWindowOptions each build a fresh parser with the same options. A
 * failed parse is explained by refusal; after it come the help and version answer, then the checks
 * of the caption against the catalogue, of the wait as a number, and of --secim against words.
 */
#include "app/CommandLine.h"

#include "app/LookupText.h"
#include "cli/ArgumentMarks.h"
#include "cli/OptionSpelling.h"
#include "cli/StandardOptions.h"
#include "data/Catalogue.h"

#include <QCommandLineParser>

#include <optional>

namespace {

using Cli::spelled;
using Cli::unmarked;

// The program's options, described for --help.
struct Options {
    QCommandLineOption caption{
        QStringLiteral("sozluk"),
        QStringLiteral("Önce seçilecek sözlük ya da sözlük grubu, pencerenin gösterdiği ve "
                       "\"kavrel-ara --liste\" komutunun yazdığı adıyla; örneğin \"İngilizce - "
                       "Türkçe\", \"BİLİM\" ya da bütün sözlükler için \"TÜM KAVRELLER\"."),
        QStringLiteral("SÖZLÜK")};
    QCommandLineOption selection{
        QStringLiteral("secim"),
        QStringLiteral("Herhangi bir programda en son seçilen metni, seçili metin yoksa panodaki "
                       "metni arar; kelime almaz.")};
    QCommandLineOption wait{QStringLiteral("bekleme"),
                            QStringLiteral("Açık pencerenin isteği karşılamasını bekleme süresi."),
                            QStringLiteral("SANİYE")};
    QCommandLineOption help = Cli::helpOption();
    QCommandLineOption version = Cli::versionOption();

    explicit Options(QCommandLineParser& parser)
    {
        // Hidden from --help, yet still registered and parsed like the other options.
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

// Parses the arguments after the program's name. Qt's window options begin with one dash too:
// mayHoldWindowOptions() parses the arguments unmarked.
bool parse(QCommandLineParser& parser, const QStringList& arguments)
{
    // QCommandLineParser::parse takes the first element as the program's name and skips it, so a
    // name is put in front of the arguments.
    return parser.parse(QStringList{QStringLiteral("kavrel")} + arguments);
}

QString needsName(const Options& options)
{
    return QStringLiteral("%1 bir sözlük adı ister").arg(spelled(options.caption));
}

QString needsSeconds(const Options& options)
{
    return QStringLiteral("%1 bir saniye sayısı ister").arg(spelled(options.wait));
}

// The parser's refusal as one line: an unknown option, a value missing at the end, or a value
// given to an option that takes none.
QString refusal(const QCommandLineParser& parser, const Options& options,
                const QStringList& arguments)
{
    // Only the first unknown name is passed on, so the line names a single problem.
    if (!parser.unknownOptionNames().isEmpty())
        return Cli::unknownOption(arguments, parser.unknownOptionNames().mid(0, 1));
    // When the last argument is the bare value-taking option, its value is missing at the end, and
    // that message is given instead of an unknown-option one.
    if (arguments.last() == spelled(options.caption))
        return needsName(options);
    if (arguments.last() == spelled(options.wait))
        return needsSeconds(options);
    // Any other refusal is taken for a value given to an option that takes none, so only the names
    // of those options are handed to Cli::unknownOption.
    return Cli::unknownOption(arguments, options.selection.names() + options.help.names() +
                                             options.version.names());
}

} // namespace

std::variant<CommandLine, CommandLineAnswer, CommandLineError>
parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options(parser);
    if (!parse(parser, Cli::marked(arguments)))
        return CommandLineError{refusal(parser, options, arguments)};
    // Help and version are answered before the caption, the wait and the words are checked.
    if (const std::optional<QString> answer = Cli::standardAnswer(parser, QStringLiteral("kavrel")))
        return CommandLineAnswer{*answer};

    CommandLine line;
    line.caption = unmarked(parser.value(options.caption));
    // An unset caption stays empty and keeps the chosen dictionary; a set one must name a
    // catalogue node.
    if (parser.isSet(options.caption) && !Catalogue::nodeFor(line.caption))
        return CommandLineError{QStringLiteral("bilinmeyen sözlük: %1").arg(line.caption)};
    if (parser.isSet(options.wait)) {
        bool number = false;
        const uint seconds = unmarked(parser.value(options.wait)).toUInt(&number);
        // Text that is not a whole number gives the seconds message; without --bekleme,
        // handOverWait keeps its default.
        if (!number)
            return CommandLineError{needsSeconds(options)};
        line.handOverWait = std::chrono::seconds(seconds);
    }
    const QStringList words = Cli::unmarkedWords(parser.positionalArguments());
    line.selection = parser.isSet(options.selection);
    // --secim together with words is refused rather than dropping either one; the message names
    // the first word.
    if (line.selection && !words.isEmpty())
        return CommandLineError{QStringLiteral("%1 bir kelime almaz: %2")
                                    .arg(spelled(options.selection), words.first())};
    // The words "kara" and "kutu" become the single word "kara kutu".
    line.word = words.join(u' ');
    return line;
}

// Parses the arguments as given, without Cli::marked, and ignores whether the parse succeeded: any
// unknown option name is enough to say that window options may be among them.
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
    // With --secim the selected text is used as handed in; otherwise the words are made a lookup
    // text first.
    request.word = line.selection ? selectedText : lookupText(line.word);
    // Action stays Show only when there is no word and no --secim, so a start with no arguments
    // brings the window forward unchanged.
    if (!request.word.isEmpty())
        request.action = StartRequest::Action::Search;
    else if (line.selection)
        request.action = StartRequest::Action::Clear;
    return request;
}
