/*
 * Passes rows from the caller's thread to a worker thread that owns the TableWriter, through a
 * deque and one condition variable guarded by m_mutex. The worker swaps the whole deque out and
 * writes it without the lock, so add() rarely waits. commit() raises m_commit and sleeps until
 * m_finished. The worker commits only after it has written every queued row. Failures on the
 * worker are stored in m_failure and rethrown by the next add() or commit().
 */
#include "programs/import/QueuedTableWriter.h"

#include "programs/import/TableWriter.h"

namespace Import {

QueuedTableWriter::QueuedTableWriter(const QString& databasePath, const QString& table,
                                     bool replace)
    : m_thread([this, databasePath, table, replace] { write(databasePath, table, replace); })
{
}

QueuedTableWriter::~QueuedTableWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        // The worker stops without committing, so destroying the TableWriter rolls everything
        // back; join() waits for that to finish.
        m_abandoned = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void QueuedTableWriter::add(const QString& headword, const QByteArray& rtf)
{
    {
        const std::lock_guard lock(m_mutex);
        throwIfFailed();
        m_rows.push_back({headword, rtf});
    }
    m_changed.notify_all();
}

void QueuedTableWriter::commit()
{
    std::unique_lock lock(m_mutex);
    m_commit = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_finished; });
    throwIfFailed();
}

void QueuedTableWriter::throwIfFailed() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void QueuedTableWriter::write(const QString& databasePath, const QString& table, bool replace)
{
    std::exception_ptr failure;
    try {
        TableWriter writer(databasePath, table, replace);
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_rows.empty() || m_commit || m_abandoned; });
            if (m_abandoned)
                break;
            // This branch runs only with m_commit set and the queue already drained, so every
            // added row is written before the commit.
            if (m_rows.empty()) {
                lock.unlock();
                writer.commit();
                break;
            }
            std::deque<Row> rows;
            rows.swap(m_rows);
            lock.unlock();
            for (const Row& row : rows) {
                // m_abandoned is atomic, so the destructor can stop a long batch between rows
                // without taking the lock.
                if (m_abandoned)
                    break;
                writer.add(row.headword, row.rtf);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_failure = failure;
        m_finished = true;
    }
    m_changed.notify_all();
}

} // namespace Import
