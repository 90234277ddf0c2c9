/*
 * Turns text into an SQL literal value: empty is none, otherwise trimmed, apostrophes becoming
 * grave accents.
 */
#include "search/SqlLiteral.h"

#include "text/TurkishText.h"

std::optional<QString> SqlLiteralValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString value = TurkishText::trimmed(text);
    value.replace(QLatin1Char('\''), QLatin1Char('`'));
    return value;
}
