#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace Import {

// A TableWriter on a thread of its own, so that the rows go into the file while the caller makes
// the next ones. The thread opens the file, creates, checks and (with `replace`) empties the
// table as TableWriter does, adds the rows in the order given and commits when told; destroyed
// without commit(), it rolls everything back and the file is left as it was. A failure of the
// writer (EngineError, std::bad_alloc) is thrown by the next call after it happened.
class QueuedTableWriter {
public:
    QueuedTableWriter(const QString& databasePath, const QString& table, bool replace);
    QueuedTableWriter(const QueuedTableWriter&) = delete;
    QueuedTableWriter& operator=(const QueuedTableWriter&) = delete;
    ~QueuedTableWriter();

    // A row with the headword and the RTF description, as TableWriter::add() writes it.
    void add(const QString& headword, const QByteArray& rtf);
    // Waits until every row is in and commits them.
    void commit();

private:
    struct Row {
        QString headword;
        QByteArray rtf;
    };

    void write(const QString& databasePath, const QString& table, bool replace);
    // Rethrows the writer's failure; called with the lock held.
    void throwIfFailed() const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Row> m_rows;
    bool m_commit = false;
    bool m_finished = false;
    std::atomic<bool> m_abandoned{false};
    std::exception_ptr m_failure;
    // Last: the thread starts once everything it uses exists.
    std::thread m_thread;
};

} // namespace Import
