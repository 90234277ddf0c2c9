#include "WordSearch.h"

#include "DbQuery.h"
#include "TurkishFolding.h"
#include "XLib.h"

namespace WordSearch {

QStringList caseForms(const QString& word)
{
    return {word, UpperCase(word), LowerCase(word), TurkishUpperCase(word), TurkishLowerCase(word)};
}

QString conditionPart(const QString& word, bool insideWord, bool insideDescription)
{
    QString condition;
    if (!Trim(word).isEmpty()) {
        const QString prefix = insideWord ? QStringLiteral("%") : QString();
        const QStringList forms = caseForms(word);
        QStringList headword;
        for (const QString& form : forms)
            headword.append(QStringLiteral("f_kelime like ") + SqlLiteral(prefix + form + u'%'));
        condition = QStringLiteral(" where ") + headword.join(QStringLiteral(" or "));
        if (insideDescription) {
            for (const QString& form : forms)
                condition +=
                    QStringLiteral(" or f_aciklama like ") + SqlLiteral(u'%' + form + u'%');
        }
    }
    return condition + QStringLiteral(" order by f_kelime ASC");
}

QString secondsText(qint64 milliseconds)
{
    return QString::number(milliseconds / 1000) + QStringLiteral(" sn");
}

bool entersHistory(const QStringList& history, const QString& word)
{
    if (Trim(word).isEmpty())
        return false;
    const std::u32string folded = TurkishFolding::fold(word);
    for (const QString& entry : history) {
        if (TurkishFolding::fold(entry) == folded)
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
