#pragma once

#include "data/QueryRequest.h"

#include <QList>
#include <QString>

// A result set's request written as the SQL text that asks stock SQLite for the same rows, the
// oracle that the engine's results are compared with:
//   select * from <table> [where f_kelime like '<pattern>' or ... or f_aciklama like '<pattern>'
//   or ...] [order by f_kelime ASC|DESC]
// and for several tables the rows of each, one after the other (union all), with the table's name
// and place in the request.
namespace SqlOracle {

QString statement(const QueryRequest& request);

// A row that the oracle selects: its table and its id.
struct OracleRow {
    QString table;
    qint64 id = 0;

    bool operator==(const OracleRow&) const = default;
};

// The rows that stock SQLite selects for the request, as ids() does; equal headwords of several
// tables come in the order of the request's tables (reversed when descending).
QList<OracleRow> rows(const QString& path, const QueryRequest& request);

// The ids of the rows that stock SQLite selects from the database file for the request, in its
// order. The statement runs with the dictionary's LIKE in place of SQLite's, the Turkish collation
// for the order, and equal headwords in the order of their id (reversed when descending), which
// the engine promises and plain SQL leaves open; a request without an order gives the rows by id.
// Descriptions are matched as they are stored. Throws std::runtime_error when SQLite fails.
QList<qint64> ids(const QString& path, const QueryRequest& request);

} // namespace SqlOracle
