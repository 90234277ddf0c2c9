#pragma once

#include <QString>

#include <optional>

class SqliteDb;

// Whether a table can serve a result: an ordinary table with row ids whose columns include every
// field of the result with a type that can serve it.
struct TableShape {
    // The file holds no table (nor view) of that name.
    bool missing = false;
    // What makes the table unfit, as the error that a search reports; nothing when it is fit.
    std::optional<QString> problem;

    // Reads the table's shape from the schema.
    static TableShape of(SqliteDb& db, const QString& table);
};
