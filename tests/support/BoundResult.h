#pragma once

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "tests/support/FixtureDatabase.h"
#include "view/list/ResultModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// One dictionary table in a fresh temporary database, and a result set on it with its model, as
// the main window wires them: the control under test binds to `results`.
struct BoundResult {
    static inline const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

    // Makes the table, empty; the connection opens with the first open().
    explicit BoundResult(bool readOnly = false);

    void add(const QString& headword, std::optional<QString> description);
    void addPicture(const QString& headword, std::optional<QByteArray> picture);
    // Rows whose description is a small RTF document holding the headword.
    void addWords(const QStringList& headwords);

    // Opens the connection if it is closed, then the result on the rows whose headword is like
    // one of the patterns (every row without one), by headword; the model's error, if any.
    ResultModel::Failure open(const QStringList& headwordPatterns = {});
    // The current row's headword.
    QString headword() const { return results.fieldText(QStringLiteral("f_kelime")); }

    FixtureDatabase fixture;
    DbConnection connection;
    DbQuery query{&connection};
    ResultModel results{query};
};
