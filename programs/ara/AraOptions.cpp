#include "programs/ara/AraOptions.h"

#include "data/Catalogue.h"
#include "search/WordSearch.h"

#include <QCommandLineParser>

#include <algorithm>
#include <optional>

namespace Ara {
namespace {

// A command line cannot hold a NUL character, so it marks what the parser must read otherwise
// than it would, and is taken off the words and values again:
// - before an argument that begins with one dash, it keeps a word such as "-lik" from being read
//   as an option;
// - as the value of a bare --kelime-icinde or --aciklama-icinde, it stands for the value left
//   out, which the parser's options cannot do without.
constexpr QChar kMark = u'\0';
const QString kLeftOut = QStringLiteral("=") + kMark;

// The program's options, described for --help.
struct Described {
    QCommandLineOption caption{
        QStringLiteral("sozluk"),
        QStringLiteral("Aranacak sözlük, pencerenin seçicisindeki adıyla (bkz. --liste); "
                       "öntanımlı \"%1\".")
            .arg(Catalogue::defaultCaption()),
        QStringLiteral("SÖZLÜK")};
    QCommandLineOption insideWord{
        QStringLiteral("kelime-icinde"),
        QStringLiteral("Kelimeyi madde başlarının yalnız başında değil, her yerinde arar; "
                       "öntanımlı olarak açık. Değer \"=\" ile bitişik yazılır: "
                       "--kelime-icinde=hayır yalnız başlarda arar."),
        QStringLiteral("evet|hayır")};
    QCommandLineOption insideDescription{
        QStringLiteral("aciklama-icinde"),
        QStringLiteral("Kelimeyi açıklamaların içinde de arar; öntanımlı olarak kapalı, "
                       "--aciklama-icinde ya da --aciklama-icinde=evet açar."),
        QStringLiteral("evet|hayır")};
    QCommandLineOption database{
        QStringLiteral("veritabani"),
        QStringLiteral("Programın yanındaki Kavrel.mdb yerine okunacak veritabanı dosyası."),
        QStringLiteral("DOSYA")};
    QCommandLineOption suggest{
        QStringLiteral("oneri"),
        QStringLiteral("Aramak yerine, kelimeyi yazan okurun aradığı olabilecek madde başlarını "
                       "yazar, en iyisi önce, en çok on tane.")};
    QCommandLineOption list{QStringLiteral("liste"),
                            QStringLiteral("Sözlüklerin adlarını yazar, her satıra bir tane.")};
    QCommandLineOption help{QStringLiteral("help"), QStringLiteral("Bu yardımı gösterir.")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("Programın sürümünü gösterir.")};

    explicit Described(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("Kavrel'in sözlüklerinde bir kelimeyi pencerenin aradığı gibi arar ve "
                           "bulunan maddeleri, her satıra bir tane, yazar."));
        parser.addOptions(
            {caption, insideWord, insideDescription, database, suggest, list, help, version});
        parser.addPositionalArgument(
            QStringLiteral("KELİME"),
            QStringLiteral("Aranacak kelime; boşluklu bir söz tırnak içinde yazılır. \"--\" "
                           "seçenekleri bitirir, ardından gelen \"--\" ile başlasa da kelimedir."),
            QStringLiteral("[--] KELİME"));
    }
};

// An option as it is written on the command line.
QString spelled(const QCommandLineOption& option)
{
    return QStringLiteral("--") + option.names().first();
}

QStringList marked(const QStringList& arguments, const Described& options)
{
    const QStringList leftOut{spelled(options.insideWord), spelled(options.insideDescription)};
    QStringList marked;
    for (const QString& argument : arguments) {
        if (argument.size() > 1 && argument.startsWith(u'-') && !argument.startsWith(u"--"))
            marked.append(kMark + argument);
        else if (leftOut.contains(argument))
            marked.append(argument + kLeftOut);
        else
            marked.append(argument);
    }
    return marked;
}

QString unmarked(const QString& argument)
{
    if (argument.startsWith(kMark))
        return argument.mid(1);
    return argument.endsWith(kLeftOut) ? argument.chopped(kLeftOut.size()) : argument;
}

// "evet" or "hayır" (also without the dotless ı, as a keyboard without it types it); a value
// left out is "evet".
std::optional<bool> yesOrNo(const QString& value)
{
    if (value == u"evet" || value == kMark)
        return true;
    if (value == u"hayır" || value == u"hayir")
        return false;
    return std::nullopt;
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
QString refusal(const QCommandLineParser& parser, const Described& options,
                const QStringList& arguments)
{
    const QString unknown = QStringLiteral("bilinmeyen seçenek: %1");
    if (!parser.unknownOptionNames().isEmpty())
        return unknown.arg(argumentNaming(arguments, parser.unknownOptionNames().mid(0, 1)));
    for (const QCommandLineOption* valued : {&options.caption, &options.database}) {
        if (arguments.last() == spelled(*valued))
            return QStringLiteral("%1 bir değer ister").arg(spelled(*valued));
    }
    return unknown.arg(argumentNaming(arguments, options.suggest.names() + options.list.names() +
                                                     options.help.names() +
                                                     options.version.names()));
}

// Whether a box is on: as the window starts it, unless the option says otherwise.
std::optional<bool> boxOn(const QCommandLineParser& parser, const QCommandLineOption& option,
                          bool atStart)
{
    return parser.isSet(option) ? yesOrNo(parser.value(option)) : atStart;
}

UsageError neitherYesNorNo(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return {QStringLiteral("%1 için evet ya da hayır yazın: %2")
                .arg(spelled(option), unmarked(parser.value(option)))};
}

} // namespace

QString usage()
{
    return QStringLiteral("kullanım: kavrel-ara [--sozluk SÖZLÜK] [--kelime-icinde[=hayır]] "
                          "[--aciklama-icinde] [--veritabani DOSYA] KELİME | kavrel-ara --oneri "
                          "[--sozluk SÖZLÜK] [--veritabani DOSYA] KELİME | kavrel-ara --liste");
}

std::variant<Options, Answer, UsageError> parseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Described described(parser);
    if (!parser.parse(QStringList{QStringLiteral("kavrel-ara")} + marked(arguments, described)))
        return UsageError{refusal(parser, described, arguments)};
    if (parser.isSet(described.help))
        return Answer{parser.helpText()};
    if (parser.isSet(described.version))
        return Answer{QStringLiteral("kavrel-ara " KAVREL_VERSION "\n")};

    Options options;
    options.caption = parser.isSet(described.caption) ? unmarked(parser.value(described.caption))
                                                      : Catalogue::defaultCaption();
    options.database = unmarked(parser.value(described.database));
    // An empty name would fall back to the file beside the program.
    if (parser.isSet(described.database) && options.database.isEmpty())
        return UsageError{
            QStringLiteral("%1 bir dosya adı ister").arg(spelled(described.database))};
    const std::optional<bool> insideWord =
        boxOn(parser, described.insideWord, WordSearch::InsideWordAtStart);
    if (!insideWord)
        return neitherYesNorNo(parser, described.insideWord);
    options.insideWord = *insideWord;
    const std::optional<bool> insideDescription =
        boxOn(parser, described.insideDescription, WordSearch::InsideDescriptionAtStart);
    if (!insideDescription)
        return neitherYesNorNo(parser, described.insideDescription);
    options.insideDescription = *insideDescription;
    options.listCaptions = parser.isSet(described.list);
    options.suggest = parser.isSet(described.suggest);

    QStringList words = parser.positionalArguments();
    std::transform(words.begin(), words.end(), words.begin(), unmarked);
    if (options.listCaptions) {
        if (options.suggest)
            return UsageError{QStringLiteral("--liste ile --oneri birlikte yazılmaz")};
        if (!words.isEmpty())
            return UsageError{QStringLiteral("--liste bir kelime almaz: %1").arg(words.first())};
        return options;
    }
    if (words.isEmpty())
        return UsageError{QStringLiteral("aranacak kelime yok; %1").arg(usage())};
    if (words.size() > 1)
        return UsageError{
            QStringLiteral("tek bir kelime yazın; boşluklu bir söz tırnak içinde yazılır")};
    options.word = words.first();
    return options;
}

} // namespace Ara
