#pragma once

#include "data/DataLink.h"

#include <QString>
#include <QStringList>

#include <functional>

// A bound control that writes down what the result set told it.
class RecordingLink : public DataLink {
public:
    RecordingLink(QString name, QStringList* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    void activeChanged(bool active) override
    {
        m_journal->append(m_name + (active ? QLatin1String(":open") : QLatin1String(":close")));
    }
    void rowChanged(const RowChange& change) override
    {
        changes.append(change);
        m_journal->append(m_name + QLatin1String(":row"));
    }
    void windowChanged() override { m_journal->append(m_name + QLatin1String(":window")); }
    void updateRecord() override
    {
        m_journal->append(m_name + QLatin1String(":update"));
        if (pending)
            pending();
    }
    void editCancelled() override { m_journal->append(m_name + QLatin1String(":cancelled")); }

    // What the control writes into the row when asked for its pending change.
    std::function<void()> pending;

    QList<RowChange> changes;

private:
    QString m_name;
    QStringList* m_journal;
};
