#pragma once

#include "legacy/LegacyDatabase.h"
#include "tests/support/JetFixture.h"

#include <QString>

// The kinds of dictionary table that a Jet file of the old program holds, each a table of the
// catalogue: the reader, the conversion and the import are all tried on every one.
namespace JetCases {

struct Case {
    const char* name;
    JetFixture::Table table;
};

QList<Case> all();

// Compares the rows read with those written, null for null, and names the first difference;
// empty when there is none. Without `idsKept`, the ids are not compared.
QString difference(const QList<LegacyRow>& read, const QList<JetFixture::Row>& written,
                   bool idsKept = true);

// The warning of a table whose definition declares another count than the rows its pages hold.
QString countWarning(const QString& table, qint64 declared, qint64 live);

// The rows of a table of the program's own database, in the order of their ids.
QList<LegacyRow> readBack(const QString& path, const QString& table);

} // namespace JetCases
