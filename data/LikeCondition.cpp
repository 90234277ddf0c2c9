/*
 * Builds SQL string literals from optional text for conditions.
 */
#include "data/LikeCondition.h"

namespace LikeCondition {

QString literal(const std::optional<QString>& text)
{
    if (!text)
        return QStringLiteral("Null");
    QString quoted = *text;
    // Doubling keeps an inner apostrophe from ending the literal.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace LikeCondition
