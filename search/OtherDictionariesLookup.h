#pragma once

#include "data/DescriptionText.h"
#include "search/OtherDictionaries.h"
#include "search/WordSearch.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>

class DbConnection;

// Finds the other dictionaries of a search (OtherDictionaries::find) on a worker thread, on a
// connection of its own opened for reading only. On a cold cache the first lookup derives the
// headword index of every table, and the folded descriptions of each when the descriptions are
// searched, which takes seconds; the window goes on answering meanwhile, and the derived data
// reaches the window's connection through the cache folder. The connection and what it derived
// are kept for the next lookup; one lookup runs at a time, and one whose answer is no longer due
// stops at its next table.
class OtherDictionariesLookup : public QObject {
    Q_OBJECT
public:
    explicit OtherDictionariesLookup(QObject* parent = nullptr);
    // A lookup still under way stops at its next table, on its own copies.
    ~OtherDictionariesLookup() override;

    // Starts looking for the other dictionaries of the search in the file of the connection, read
    // as it reads it: with its cache folder, which the two connections share, and its description
    // text. The answer to an earlier request, if still due, is dropped.
    void request(const DbConnection& connection, const WordSearch::Search& search);
    // Drops the answer still due, if any.
    void cancel();
    // Whether an answer is due.
    bool isBusy() const { return m_due != 0; }

signals:
    // The dictionaries found for the search last requested; none when the file could not be
    // read.
    void found(const QList<OtherDictionaries::Found>& dictionaries);

private:
    struct Answer {
        std::uint64_t request = 0;
        QList<OtherDictionaries::Found> dictionaries;
    };
    // The file as the connection reads it.
    struct File {
        QString databasePath;
        QString cacheFolder;
        DescriptionText descriptionText;
    };
    struct Worker;
    void deliver();

    std::shared_ptr<Worker> m_worker;
    QFutureWatcher<Answer> m_watcher;
    std::uint64_t m_requests = 0;
    // The number of the request whose answer is due, 0 when none is.
    std::uint64_t m_due = 0;
};
