#include "search/WordSearch.h"

#include "data/DbQuery.h"
#include "search/SqlLiteral.h"
#include "text/TurkishFolding.h"
#include "text/TurkishText.h"

namespace {

// The text of a pattern as an SQL literal holds it. The pattern ends with '%', so it is never
// Null.
QString literalValue(const QString& pattern)
{
    return *SqlLiteralValue(pattern);
}

} // namespace

namespace WordSearch {

QStringList caseForms(const QString& word)
{
    return {word, TurkishText::asciiUpper(word), TurkishText::asciiLower(word),
            TurkishText::upper(word), TurkishText::lower(word)};
}

QueryRequest request(const QString& table, const QString& word, bool insideWord,
                     bool insideDescription)
{
    QueryRequest request{table, {}, {}, QueryRequest::Order::HeadwordAscending};
    if (TurkishText::trimmed(word).isEmpty())
        return request;
    const QString prefix = insideWord ? QStringLiteral("%") : QString();
    const QStringList forms = caseForms(word);
    for (const QString& form : forms)
        request.headwordPatterns.append(literalValue(prefix + form + u'%'));
    if (insideDescription) {
        for (const QString& form : forms)
            request.descriptionPatterns.append(literalValue(u'%' + form + u'%'));
    }
    return request;
}

void run(DbQuery& query, const QString& table, const QString& word, bool insideWord,
         bool insideDescription)
{
    query.open(request(table, word, insideWord, insideDescription));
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
