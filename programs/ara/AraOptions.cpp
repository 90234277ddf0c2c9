#include "programs/ara/AraOptions.h"

#include "data/Catalogue.h"
#include "search/WordSearch.h"

#include <optional>

namespace Ara {
namespace {

const QString kCaption = QStringLiteral("--sozluk");
const QString kDatabase = QStringLiteral("--veritabani");
const QString kInsideWord = QStringLiteral("--kelime-icinde");
const QString kInsideDescription = QStringLiteral("--aciklama-icinde");
const QString kList = QStringLiteral("--liste");
const QString kSuggest = QStringLiteral("--oneri");

// "evet" or "hayır" (also without the dotless ı, as a keyboard without it types it).
std::optional<bool> yesOrNo(const QString& value)
{
    if (value == u"evet")
        return true;
    if (value == u"hayır" || value == u"hayir")
        return false;
    return std::nullopt;
}

} // namespace

QString usage()
{
    return QStringLiteral("kullanım: kavrel-ara [--sozluk SÖZLÜK] [--kelime-icinde[=hayır]] "
                          "[--aciklama-icinde] [--veritabani DOSYA] KELİME | kavrel-ara --oneri "
                          "[--sozluk SÖZLÜK] [--veritabani DOSYA] KELİME | kavrel-ara --liste");
}

std::variant<Options, UsageError> parseArguments(const QStringList& arguments)
{
    Options options;
    options.caption = Catalogue::defaultCaption();
    options.insideWord = WordSearch::InsideWordAtStart;
    options.insideDescription = WordSearch::InsideDescriptionAtStart;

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
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const std::optional<QString> attached =
            equals < 0 ? std::nullopt : std::optional(argument.mid(equals + 1));

        if (name == kCaption || name == kDatabase) {
            QString value;
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                return UsageError{QStringLiteral("%1 bir değer ister").arg(name)};
            }
            // An empty name would fall back to the file beside the program.
            if (name == kDatabase && value.isEmpty())
                return UsageError{QStringLiteral("%1 bir dosya adı ister").arg(name)};
            (name == kCaption ? options.caption : options.database) = value;
        } else if (name == kInsideWord || name == kInsideDescription) {
            bool on = true;
            if (attached) {
                const std::optional<bool> given = yesOrNo(*attached);
                if (!given)
                    return UsageError{
                        QStringLiteral("%1 için evet ya da hayır yazın: %2").arg(name, *attached)};
                on = *given;
            }
            (name == kInsideWord ? options.insideWord : options.insideDescription) = on;
        } else if (name == kList && !attached) {
            options.listCaptions = true;
        } else if (name == kSuggest && !attached) {
            options.suggest = true;
        } else {
            return UsageError{QStringLiteral("bilinmeyen seçenek: %1").arg(argument)};
        }
    }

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
