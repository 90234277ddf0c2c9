#include "search/OtherDictionariesLookup.h"

#include "data/DbConnection.h"

#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <mutex>

// What the lookups share with the window: the connection, which one lookup uses at a time, and
// the number of the request whose answer is due, 0 when none is.
struct OtherDictionariesLookup::Worker {
    std::mutex inUse;
    DbConnection connection;
    std::atomic<std::uint64_t> due = 0;

    // Opens the connection on the file, unless it is open on its path already: a window reads one
    // file with one cache folder and one description text.
    void openOn(const File& file)
    {
        if (connection.isOpen() && connection.path() == file.databasePath) {
            connection.reopenIfReplaced();
            return;
        }
        connection.close();
        connection.setPath(file.databasePath);
        connection.setReadOnly(true);
        connection.setCacheFolder(file.cacheFolder);
        connection.setDescriptionText(file.descriptionText);
        connection.open();
    }

    QList<OtherDictionaries::Found> find(std::uint64_t request, const File& file,
                                         const WordSearch::Search& search)
    {
        const std::lock_guard lock(inUse);
        if (due != request)
            return {};
        try {
            openOn(file);
            return OtherDictionaries::find(connection, search,
                                           [this, request] { return due != request; });
        } catch (const std::exception&) {
            // The row is a hint: a file that cannot be read shows none, and the search itself
            // reports the error.
            return {};
        }
    }
};

OtherDictionariesLookup::OtherDictionariesLookup(QObject* parent)
    : QObject(parent)
    , m_worker(std::make_shared<Worker>())
{
    connect(&m_watcher, &QFutureWatcher<Answer>::finished, this, &OtherDictionariesLookup::deliver);
}

OtherDictionariesLookup::~OtherDictionariesLookup()
{
    m_worker->due = 0;
}

void OtherDictionariesLookup::request(const DbConnection& connection,
                                      const WordSearch::Search& search)
{
    const File file{connection.path(), connection.cacheFolder(), connection.descriptionText()};
    m_due = ++m_requests;
    m_worker->due = m_due;
    m_watcher.setFuture(QtConcurrent::run([worker = m_worker, request = m_due, file, search] {
        return Answer{request, worker->find(request, file, search)};
    }));
}

void OtherDictionariesLookup::cancel()
{
    m_due = 0;
    m_worker->due = 0;
}

void OtherDictionariesLookup::deliver()
{
    const Answer answer = m_watcher.result();
    if (answer.request != m_due)
        return;
    m_due = 0;
    emit found(answer.dictionaries);
}
