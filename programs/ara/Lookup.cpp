#include "programs/ara/Lookup.h"

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "search/WordSearch.h"
#include "richtext/DescriptionSearch.h"
#include "richtext/DescriptionValue.h"

namespace Ara {
namespace {

// A value of the connection string, quoted so that semicolons and spaces at its ends stay in it.
// A quoted value ends at its quote: a value that holds both quotes cannot be written.
QString quoted(const QString& value)
{
    const QChar quote = value.contains(u'"') ? u'\'' : u'"';
    if (value.contains(quote))
        throw EngineError(
            QStringLiteral("A file name with both kinds of quotes cannot be opened."));
    return quote + value + quote;
}

} // namespace

QString readOnlyConnectionString(const QString& file)
{
    return QStringLiteral("Provider=%1;Data Source=%2;Mode=Read")
        .arg(QLatin1String(DbConnection::ProviderName), quoted(file));
}

void lookUp(DbConnection& connection, const QString& caption, const QString& word, bool insideWord,
            bool insideDescription, const std::function<void(const Entry&)>& each)
{
    // The search inside descriptions matches the text that the pane shows, as in the window.
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
    // The word box takes no more than this; a longer word is cut as a paste into it is.
    WordSearch::run(query, Catalogue::baseStatement(caption), word.left(WordSearch::MaxWordLength),
                    insideWord, insideDescription);
    const QString headword = QStringLiteral("f_kelime");
    const QString description = QStringLiteral("f_aciklama");
    for (int row = 0; row < query.recordCount(); ++row) {
        query.moveTo(row);
        each({query.fieldText(headword),
              RichText::descriptionPlainText(query.fieldValue(description))});
    }
    query.close();
}

} // namespace Ara
