#include "search/WordSearch.h"

#include "data/DbQuery.h"
#include "data/LikeCondition.h"
#include "data/TurkishFolding.h"
#include "search/SqlLiteral.h"
#include "search/TurkishText.h"

namespace WordSearch {

QStringList caseForms(const QString& word)
{
    return {word, TurkishText::asciiUpper(word), TurkishText::asciiLower(word),
            TurkishText::upper(word), TurkishText::lower(word)};
}

QString conditionPart(const QString& word, bool insideWord, bool insideDescription)
{
    QString condition;
    if (!TurkishText::trimmed(word).isEmpty()) {
        const QString prefix = insideWord ? QStringLiteral("%") : QString();
        const QStringList forms = caseForms(word);
        std::vector<LikeTerm> terms;
        for (const QString& form : forms)
            terms.push_back({QStringLiteral("f_kelime"), SqlLiteralValue(prefix + form + u'%')});
        if (insideDescription) {
            for (const QString& form : forms)
                terms.push_back(
                    {QStringLiteral("f_aciklama"), SqlLiteralValue(u'%' + form + u'%')});
        }
        condition = QStringLiteral(" where ") + LikeCondition::write(terms);
    }
    return condition + QStringLiteral(" order by f_kelime ASC");
}

void run(DbQuery& query, const QString& baseStatement, const QString& word, bool insideWord,
         bool insideDescription)
{
    RunQuery(query, TurkishText::firstLine(baseStatement), conditionPart(word, insideWord, insideDescription));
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

void RunQuery(DbQuery& query, const QString& firstLine, const QString& secondText)
{
    query.close();
    query.sql().clear();
    query.sql().append(firstLine);
    query.sql().append(u' ' + secondText);
    query.open();
}
