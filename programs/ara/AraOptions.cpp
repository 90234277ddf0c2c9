#include "programs/ara/AraOptions.h"

#include "cli/ArgumentMarks.h"
#include "cli/OptionSpelling.h"
#include "cli/StandardOptions.h"
#include "data/Catalogue.h"
#include "programs/ara/CatalogueListing.h"
#include "search/WordSearch.h"

#include <QCommandLineParser>

#include <optional>

namespace Ara {
namespace {

using Cli::spelled;
using Cli::unmarked;

// The program's options, described for --help.
struct Described {
    // The help text takes the default caption and the root's caption from the catalogue each time
    // Described is built.
    QCommandLineOption caption{
        QStringLiteral("sozluk"),
        QStringLiteral("Aranacak sözlük, pencerenin seçicisindeki adıyla (bkz. --liste); "
                       "öntanımlı \"%1\". Bir grubun ya da \"%2\" adı, altındaki bütün "
                       "sözlüklerde arar; o zaman her satır maddenin sözlüğüyle ve bir sekmeyle "
                       "başlar.")
            .arg(Catalogue::defaultCaption(), Catalogue::root().caption),
        QStringLiteral("SÖZLÜK")};
    // Declared with a value so that the parser accepts "=hayır"; because marked() lets it stand
    // bare, the value has to be joined with "=" rather than given as the next argument.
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
    // This option and --liste and --hazirla take no value, so refusal() falls back to their names
    // when a value was given to one.
    QCommandLineOption suggest{
        QStringLiteral("oneri"),
        QStringLiteral("Aramak yerine, kelimeyi yazan okurun aradığı olabilecek madde başlarını "
                       "yazar, en iyisi önce, en çok on tane; yalnız bir sözlükte, bir grupta "
                       "değil.")};
    QCommandLineOption list{
        QStringLiteral("liste"),
        QStringLiteral("Kökü, grupları ve sözlükleri ağaçtaki sırasıyla yazar, her satıra bir "
                       "tane: türü (%1, %2 ya da %3), bir sekme ve adı. Yalnız sözlükler: "
                       "kavrel-ara --liste | sed -n 's/^%3\\t//p'")
            .arg(RootKind, GroupKind, DictionaryKind)};
    QCommandLineOption prepare{
        QStringLiteral("hazirla"),
        QStringLiteral("Aramak yerine, sözlüğün (grubun ya da kökün altındaki bütün "
                       "sözlüklerin) madde başlarının dizinini önbellekte hazırlar; "
                       "--aciklama-icinde ile açıklamalarınkini de. Sonraki aramalar sözlüğü "
                       "baştan sona taramadan yanıt verir. Pencere seçilen sözlüğü kendisi "
                       "hazırlar.")};
    QCommandLineOption help = Cli::helpOption();
    QCommandLineOption version = Cli::versionOption();

    explicit Described(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("Kavrel'in sözlüklerinde bir kelimeyi pencerenin aradığı gibi arar ve "
                           "bulunan maddeleri, her satıra bir tane, yazar."));
        // The parser lists the options in --help in the order they are added here.
        parser.addOptions({caption, insideWord, insideDescription, database, suggest, list, prepare,
                           help, version});
        parser.addPositionalArgument(
            QStringLiteral("KELİME"),
            QStringLiteral("Aranacak kelime; boşluklu bir söz tırnak içinde yazılır. \"--\" "
                           "seçenekleri bitirir, ardından gelen \"--\" ile başlasa da kelimedir."),
            QStringLiteral("[--] KELİME"));
    }
};

// The arguments as the parser is to read them: --kelime-icinde and --aciklama-icinde may stand
// without their value.
QStringList marked(const QStringList& arguments, const Described& options)
{
    // Only the two yes/no options are marked; --sozluk and --veritabani still need their values.
    return Cli::marked(arguments,
                       {spelled(options.insideWord), spelled(options.insideDescription)});
}

// "evet" or "hayır" (also without the dotless ı, as a keyboard without it types it); a value
// left out is "evet".
std::optional<bool> yesOrNo(const QString& value)
{
    // The comparison is case-sensitive, so "Evet" is neither and ends as a UsageError; a bare
    // --aciklama-icinde counts as "evet".
    if (value == u"evet" || Cli::isLeftOut(value))
        return true;
    if (value == u"hayır" || value == u"hayir")
        return false;
    return std::nullopt;
}

// The parser's refusal as one line: an unknown option, a value missing at the end, or a value
// given to an option that takes none.
QString refusal(const QCommandLineParser& parser, const Described& options,
                const QStringList& arguments)
{
    // Only the first unknown name is reported, so the message stays one line however many were
    // given.
    if (!parser.unknownOptionNames().isEmpty())
        return Cli::unknownOption(arguments, parser.unknownOptionNames().mid(0, 1));
    // For example, "kavrel-ara kitap --sozluk" ends with the option's own spelling and gets
    // "--sozluk bir değer ister". The raw arguments are checked here, not the marked ones.
    for (const QCommandLineOption* valued : {&options.caption, &options.database}) {
        if (arguments.last() == spelled(*valued))
            return QStringLiteral("%1 bir değer ister").arg(spelled(*valued));
    }
    // Any other refusal is taken to be a value given to an option that takes none, whose names are
    // handed to Cli::unknownOption to build the line.
    return Cli::unknownOption(arguments, options.suggest.names() + options.list.names() +
                                             options.prepare.names() + options.help.names() +
                                             options.version.names());
}

// Whether a box is on: as the window starts it, unless the option says otherwise.
std::optional<bool> boxOn(const QCommandLineParser& parser, const QCommandLineOption& option,
                          bool atStart)
{
    // Not set gives the window's start value; set but not yes or no gives nullopt, which the
    // caller reports.
    return parser.isSet(option) ? yesOrNo(parser.value(option)) : atStart;
}

UsageError neitherYesNorNo(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // The value is shown unmarked, as the user typed it.
    return {QStringLiteral("%1 için evet ya da hayır yazın: %2")
                .arg(spelled(option), unmarked(parser.value(option)))};
}

} // namespace

QString usage()
{
    // The four forms, separated by "|": search, --oneri, --liste and --hazirla.
    return QStringLiteral("kullanım: kavrel-ara [--sozluk SÖZLÜK] [--kelime-icinde[=hayır]] "
                          "[--aciklama-icinde] [--veritabani DOSYA] KELİME | kavrel-ara --oneri "
                          "[--sozluk SÖZLÜK] [--veritabani DOSYA] KELİME | kavrel-ara --liste | "
                          "kavrel-ara --hazirla [--sozluk SÖZLÜK] [--aciklama-icinde] "
                          "[--veritabani DOSYA]");
}

std::variant<Options, Answer, UsageError> parseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Described described(parser);
    // QCommandLineParser::parse takes the first element as the program's name, so one is put in
    // front of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("kavrel-ara")} + marked(arguments, described)))
        return UsageError{refusal(parser, described, arguments)};
    // Checked only after a successful parse, so "--help --bogus" gives the UsageError rather than
    // the help.
    if (const std::optional<QString> answer =
            Cli::standardAnswer(parser, QStringLiteral("kavrel-ara")))
        return Answer{*answer};

    Options options;
    options.caption = parser.isSet(described.caption) ? unmarked(parser.value(described.caption))
                                                      : Catalogue::defaultCaption();
    // value() is empty when the option is absent, which keeps the file beside the program.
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
    options.prepare = parser.isSet(described.prepare);

    const QStringList words = Cli::unmarkedWords(parser.positionalArguments());
    // --hazirla is checked before --liste, so "--hazirla --liste" gets the --hazirla message.
    if (options.prepare) {
        if (options.suggest || options.listCaptions)
            return UsageError{QStringLiteral("--hazirla, --liste ya da --oneri ile birlikte "
                                             "yazılmaz")};
        if (!words.isEmpty())
            return UsageError{QStringLiteral("--hazirla bir kelime almaz: %1").arg(words.first())};
        return options;
    }
    if (options.listCaptions) {
        if (options.suggest)
            return UsageError{QStringLiteral("--liste ile --oneri birlikte yazılmaz")};
        if (!words.isEmpty())
            return UsageError{QStringLiteral("--liste bir kelime almaz: %1").arg(words.first())};
        return options;
    }
    // A search and --oneri need exactly one word: "kavrel-ara iyi gün" is two and is refused,
    // while "kavrel-ara 'iyi gün'" is one.
    if (words.isEmpty())
        return UsageError{QStringLiteral("aranacak kelime yok; %1").arg(usage())};
    if (words.size() > 1)
        return UsageError{
            QStringLiteral("tek bir kelime yazın; boşluklu bir söz tırnak içinde yazılır")};
    options.word = words.first();
    return options;
}

} // namespace Ara
