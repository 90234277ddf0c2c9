/*
 * Matches a Jet file's table names against the catalogue's tables, ignoring letter case. It tells
 * which tables are dictionary tables and refuses files that hold none of them. The refusal lists
 * the file's own table names so the user sees what the file holds.
 */
#include "legacy/DictionaryTables.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"

namespace DictionaryTables {
namespace {

// How many of a foreign file's tables the refusal names; a line of an error box holds no more.
constexpr qsizetype NamedAtMost = 10;

bool isDictionary(const QString& name)
{
    return Catalogue::tables().contains(name, Qt::CaseInsensitive);
}

} // namespace

QString nameIn(const QStringList& fileTables, const QString& table)
{
    for (const QString& name : fileTables) {
        // The first case-insensitive match wins, returned in the file's own spelling.
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

QStringList unknown(const QStringList& fileTables)
{
    QStringList found;
    for (const QString& name : fileTables) {
        if (!isDictionary(name))
            found.append(name);
    }
    return found;
}

void requireAny(const QStringList& fileTables)
{
    // Some table belongs to the catalogue exactly when fewer names are unknown than the file
    // holds.
    if (unknown(fileTables).size() < fileTables.size())
        return;
    QString reason = QStringLiteral("Dosyada Kavrel'in sözlük tablolarından hiçbiri yok");
    if (fileTables.isEmpty()) {
        reason += QStringLiteral("; dosyada hiç tablo yok");
    } else {
        QStringList named;
        // With 13 tables, the first 10 are quoted and the suffix below counts the other 3.
        for (const QString& name : fileTables.first(qMin(fileTables.size(), NamedAtMost)))
            named.append(QStringLiteral("«%1»").arg(name));
        reason += QStringLiteral("; dosyadaki tablolar: ") + named.join(QStringLiteral(", "));
        if (fileTables.size() > NamedAtMost)
            reason += QStringLiteral(" ve %1 tablo daha").arg(fileTables.size() - NamedAtMost);
    }
    throw EngineError(reason);
}

} // namespace DictionaryTables
