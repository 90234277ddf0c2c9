#include "data/TableShape.h"

#include "data/EngineError.h"
#include "data/ResultFields.h"
#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QStringList>

#include <algorithm>

namespace {

// The columns of a table with their declared types; none when the file has no such table.
struct TableColumns {
    QStringList names;
    QStringList types;
};

TableColumns columnsOf(const SqliteDb& db, const QString& table)
{
    // In table_info rows, column 1 holds the name and column 2 the declared type; a name that the
    // file lacks gives no rows.
    SqliteStatement info =
        db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    TableColumns columns;
    while (info.step()) {
        columns.names.append(info.text(1));
        columns.types.append(info.text(2));
    }
    return columns;
}

// Every field must exist with a type that can serve it.
void requireFields(const TableColumns& columns)
{
    const QStringList& names = columns.names;
    for (const ResultField& field : ResultFields::all()) {
        const auto named = [&](const QString& name) {
            return name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0;
        };
        // The index of the first column whose name matches; it equals the size of the list when
        // none does.
        const qsizetype column = std::find_if(names.cbegin(), names.cend(), named) - names.cbegin();
        if (column == names.size())
            throw EngineError(QStringLiteral("Field '%1' not found").arg(field.label));
        const ResultFields::TypeCheck check =
            ResultFields::checkDeclaredType(field, columns.types.at(column));
        if (!check.ok)
            throw EngineError(
                QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                    .arg(field.label, check.expected, check.actual));
    }
}

} // namespace

TableShape TableShape::of(SqliteDb& db, const QString& table)
{
    TableShape shape;
    const TableColumns columns = columnsOf(db, table);
    if (columns.names.isEmpty()) {
        shape.missing = true;
        shape.problem = QStringLiteral("no such table: %1").arg(table);
        return shape;
    }
    // Fields are checked before row ids, and the first check that fails gives the only problem
    // reported.
    try {
        requireFields(columns);
        Schema::requireRowIds(db, table);
    } catch (const EngineError& error) {
        shape.problem = error.message();
    }
    return shape;
}
