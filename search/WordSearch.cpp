#include "search/WordSearch.h"

#include "data/DbQuery.h"
#include "text/TurkishFolding.h"
#include "text/TurkishText.h"

namespace {

// A pattern as the request writes it: trimmed, with grave accents for apostrophes.
QString storedSpelling(const QString& pattern)
{
    return TurkishText::trimmed(pattern).replace(QLatin1Char('\''), QLatin1Char('`'));
}

} // namespace

namespace WordSearch {

QueryRequest request(const Search& search)
{
    QueryRequest request{search.tables, {}, {}, QueryRequest::Order::HeadwordAscending};
    const QString word = TurkishText::trimmed(search.word);
    if (word.isEmpty())
        return request;
    // A dictionary shows the entry of the word itself first, wherever the word's row lies.
    request.currentHeadword = word;
    const QString prefix = search.insideWord ? QStringLiteral("%") : QString();
    const QStringList forms = TurkishText::caseForms(search.word);
    for (const QString& form : forms)
        request.headwordPatterns.append(storedSpelling(prefix + form + u'%'));
    if (search.insideDescription) {
        for (const QString& form : forms)
            request.descriptionPatterns.append(storedSpelling(u'%' + form + u'%'));
    }
    return request;
}

void run(DbQuery& query, const Search& search)
{
    query.open(request(search));
}

QString secondsText(qint64 milliseconds)
{
    return QString::number(milliseconds / 1000) + QStringLiteral(" sn");
}

bool entersHistory(const QStringList& history, const QString& word)
{
    if (TurkishText::trimmed(word).isEmpty())
        return false;
    // The LIKE's folding: an entry that the search would treat as the same word is one entry.
    const std::u32string folded = TurkishFolding::fold(word, TurkishFolding::Rule::Like);
    for (const QString& entry : history) {
        if (TurkishFolding::fold(entry, TurkishFolding::Rule::Like) == folded)
            return false;
    }
    return true;
}

} // namespace WordSearch
