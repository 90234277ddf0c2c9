/*
 * Runs one worker thread that derives the tables of the latest request on its own read-only
 * connection, then posts derived() to the owner's thread. request() overwrites the waiting job
 * under the mutex and wakes the worker. Between tables the worker checks for a newer job or a stop
 * and leaves the rest of the current job when it finds one. The destructor sets stopping and halt,
 * wakes the thread and joins it. isBusy() covers the job under way, the one waiting, and signals
 * posted but not yet emitted.
 */
#include "search/BackgroundDerivation.h"

#include "data/DbConnection.h"
#include "data/ResultRows.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// What to derive, and the file as the window's connection reads it.
struct Job {
    QString databasePath;
    QString cacheFolder;
    DescriptionText descriptionText;
    QStringList tables;
    // Copied from the window's connection, so the worker opens the file exactly as the window
    // reads it.
    bool descriptions = false;
};

} // namespace

struct BackgroundDerivation::Worker {
    explicit Worker(BackgroundDerivation* owning)
        : owner(owning)
    {
    }

    BackgroundDerivation* const owner;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Job> next;
    // True from taking a job until the loop comes back to wait, so isBusy() reports a job that is
    // being derived.
    bool busy = false;
    bool stopping = false;
    // Requests derived whose signal the owner's thread has not delivered yet.
    std::atomic<int> undelivered = 0;
    // Set when the window goes: what the connection reads fails at once.
    std::atomic<bool> halt = false;
    // Used only on the worker thread and kept open between jobs, so a repeated request for the
    // same file does not reopen it.
    DbConnection connection;
    std::thread thread;

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                busy = false;
                // The predicate also catches a request made before the wait began, because next is
                // already set then.
                wake.wait(lock, [this] { return stopping || next; });
                // Checked before next, so a job still waiting when the object goes is dropped.
                if (stopping)
                    return;
                job = std::move(*next);
                // Emptied so that isReplaced() sees only requests made after this job was taken.
                next.reset();
                busy = true;
            }
            for (const QString& table : job.tables) {
                // Example: with tables A, B and C, a request made during A skips B and C;
                // derived() is still posted, and then the new job is taken.
                if (isReplaced())
                    break;
                deriveTable(job, table);
            }
            // Dropped once the owner is gone.
            ++undelivered;
            // With owner as the context object, the lambda runs on the owner's thread.
            QMetaObject::invokeMethod(owner, [this] {
                --undelivered;
                emit owner->derived();
            });
        }
    }

    bool isReplaced()
    {
        const std::lock_guard lock(mutex);
        return stopping || next;
    }

    // A table that cannot be derived is searched by scans; the search reports why.
    void deriveTable(const Job& job, const QString& table)
    {
        // Exceptions are swallowed here, so a failing table does not stop the tables after it.
        try {
            openOn(job);
            ResultRows::derive(connection, table, job.descriptions);
        } catch (const std::exception&) {
        }
    }

    void openOn(const Job& job)
    {
        // The connection stays open when the path and cache folder match; it is only reopened if
        // the file was replaced.
        if (connection.isOpen() && connection.path() == job.databasePath &&
            connection.cacheFolder() == job.cacheFolder) {
            connection.reopenIfReplaced();
            return;
        }
        connection.close();
        connection.setPath(job.databasePath);
        connection.setReadOnly(true);
        connection.setCacheFolder(job.cacheFolder);
        connection.setDescriptionText(job.descriptionText);
        // The destructor sets halt, which makes this connection's reads fail, so a long derivation
        // ends at once.
        connection.stopWhen(&halt);
        connection.open();
    }
};

BackgroundDerivation::BackgroundDerivation(QObject* parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>(this))
{
    // The worker outlives the thread, because the destructor joins the thread before m_worker is
    // destroyed.
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
}

BackgroundDerivation::~BackgroundDerivation()
{
    {
        const std::lock_guard lock(m_worker->mutex);
        // Set under the mutex, so the wait predicate cannot miss it between its check and
        // sleeping.
        m_worker->stopping = true;
    }
    m_worker->halt = true;
    m_worker->wake.notify_one();
    m_worker->thread.join();
}

void BackgroundDerivation::request(const DbConnection& connection, const QStringList& tables,
                                   bool descriptions)
{
    // Without a cache folder the derived data could not reach the window's connection, so nothing
    // is queued.
    if (connection.cacheFolder().isEmpty() || connection.path().isEmpty())
        return;
    {
        const std::lock_guard lock(m_worker->mutex);
        // Only the latest request waits; an earlier one not yet taken is replaced.
        m_worker->next = Job{connection.path(), connection.cacheFolder(),
                             connection.descriptionText(), tables, descriptions};
    }
    m_worker->wake.notify_one();
}

bool BackgroundDerivation::isBusy() const
{
    const std::lock_guard lock(m_worker->mutex);
    return m_worker->busy || m_worker->next || m_worker->undelivered > 0;
}
