/*
 * Builds the place strings and the errors for source messages, so that each fault reads as one
 * line naming the file, the entry and the fault.
 */
#include "programs/import/SourceError.h"

#include <QStringBuilder>

namespace Import {

QString linePlace(const QString& file, qint64 line)
{
    // Built at once: every entry of a source carries its place.
    return file % QStringLiteral(": satır ") % QString::number(line);
}

QString recordPlace(const QString& file, qint64 record)
{
    return QStringLiteral("%1: kayıt %2").arg(file, QString::number(record));
}

QString entryName(const QString& place, const QString& headword)
{
    // An empty headword gives the place alone, with no empty guillemets.
    if (headword.isEmpty())
        return place;
    return QStringLiteral("%1 «%2»").arg(place, headword);
}

EngineError sourceError(const QString& place, const QString& fault)
{
    return EngineError(place + QStringLiteral(": ") + fault);
}

} // namespace Import
