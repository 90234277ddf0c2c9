#pragma once

#include "data/DbConnection.h"
#include "data/DbDataSource.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/unit/data/RecordingLink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The result set as the window wires it, for the engine's tests.

inline const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// The connection, result set, data source and one recording control, as the window wires them.
struct Engine {
    explicit Engine(const FixtureDatabase& fixture, bool readOnly = false)
    {
        connection.setPath(fixture.path());
        connection.setReadOnly(readOnly);
        connection.open();
        source.setDataSet(&query);
        source.addLink(&link);
        query.setAfterScroll([this] { journal.append(QStringLiteral("afterScroll")); });
    }
    // The message of an open that must fail; "no error" when it opened.
    QString openError(const QString& table)
    {
        try {
            open(QString(), table);
        } catch (const EngineError& error) {
            return error.message();
        }
        return u"no error"_qs;
    }
    // Every row of the table, or the rows whose headword is like the pattern, by headword.
    void open(const QString& headwordPattern = QString(), const QString& table = kTable)
    {
        const QStringList patterns =
            headwordPattern.isEmpty() ? QStringList() : QStringList{headwordPattern};
        query.setRequest({table, patterns, {}, QueryRequest::Order::HeadwordAscending});
        query.open();
    }
    QStringList headwords()
    {
        QStringList words;
        for (query.first();; query.next()) {
            words.append(query.fieldText(QStringLiteral("f_kelime")));
            if (query.currentIndex() == query.recordCount() - 1)
                break;
        }
        return words;
    }
    int rowNotifications() const { return int(journal.count(QStringLiteral("afterScroll"))); }

    QStringList journal;
    DbConnection connection;
    DbQuery query{&connection};
    DbDataSource source;
    RecordingLink link{QStringLiteral("list"), &journal};
};

// A picture's bytes: a bitmap header and one byte repeated.
inline QByteArray picture(char fill, int size = 64)
{
    return QByteArray("BM") + QByteArray(size, fill);
}
