#include "programs/import/SourceError.h"

namespace Import {

QString linePlace(const QString& file, qint64 line)
{
    return QStringLiteral("%1: satır %2").arg(file, QString::number(line));
}

QString recordPlace(const QString& file, qint64 record)
{
    return QStringLiteral("%1: kayıt %2").arg(file, QString::number(record));
}

QString entryName(const QString& place, const QString& headword)
{
    if (headword.isEmpty())
        return place;
    return QStringLiteral("%1 «%2»").arg(place, headword);
}

EngineError sourceError(const QString& place, const QString& fault)
{
    return EngineError(place + QStringLiteral(": ") + fault);
}

} // namespace Import
