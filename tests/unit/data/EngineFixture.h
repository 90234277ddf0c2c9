#pragma once

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "tests/support/FixtureDatabase.h"
#include "view/list/ResultModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The result set and its model, as the window wires them, for the engine's tests.

inline const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// The connection, the result set and its model, and a journal of what the model told its views:
// "list:reset" and "list:close" for a result laid anew (open or closed), "list:row" for a current
// row, "list:update" when a pending change is asked for, "list:cancelled" when it is dropped.
struct Engine {
    explicit Engine(const FixtureDatabase& fixture, bool readOnly = false)
    {
        connection.setPath(fixture.path());
        connection.setReadOnly(readOnly);
        connection.open();
        QObject::connect(&results, &QAbstractItemModel::modelReset, [this] {
            journal.append(query.isActive() ? u"list:reset"_qs : u"list:close"_qs);
        });
        QObject::connect(&results, &ResultModel::currentRowChanged, [this](bool locatedRow) {
            journal.append(u"list:row"_qs);
            located.append(locatedRow);
        });
        QObject::connect(&results, &ResultModel::leavingRow, [this] {
            journal.append(u"list:update"_qs);
            if (pending)
                pending();
        });
        QObject::connect(&results, &ResultModel::editDropped,
                         [this] { journal.append(u"list:cancelled"_qs); });
    }
    // The message of an open that must fail; "no error" when it opened.
    QString openError(const QString& table)
    {
        return open(QString(), table).value_or(u"no error"_qs);
    }
    // Every row of the table, or the rows whose headword is like the pattern, by headword.
    ResultModel::Failure open(const QString& headwordPattern = QString(),
                              const QString& table = kTable)
    {
        const QStringList patterns =
            headwordPattern.isEmpty() ? QStringList() : QStringList{headwordPattern};
        return results.open({{table}, patterns, {}, QueryRequest::Order::HeadwordAscending});
    }
    QStringList headwords()
    {
        QStringList words;
        for (results.first();; results.moveBy(1)) {
            words.append(query.fieldText(QStringLiteral("f_kelime")));
            if (query.currentIndex() == query.recordCount() - 1)
                break;
        }
        return words;
    }
    int rowNotifications() const { return int(journal.count(u"list:row"_qs)); }

    QStringList journal;
    // For each current row told, whether a locate found it.
    QList<bool> located;
    // What the picture pane writes into the edit when asked for its pending change.
    std::function<void()> pending;
    DbConnection connection;
    DbQuery query{&connection};
    ResultModel results{query};
};

// A picture's bytes: a bitmap header and one byte repeated.
inline QByteArray picture(char fill, int size = 64)
{
    return QByteArray("BM") + QByteArray(size, fill);
}
