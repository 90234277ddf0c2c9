#pragma once

#include "data/DescriptionText.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>

class FoldedHeadwords;
class HeadwordIndex;
class WordCounts;
class WordStems;

// Where the word counts that rank the suggestions come from: the database file, whose counted
// table (DescriptionWordCounts) is read on a connection of the worker's own, and how its
// descriptions read. Without a file, the suggestions are ranked without counts.
struct CountedText {
    QString databasePath;
    DescriptionText descriptionText;
};

// Finds the suggestions offered after a search on a worker thread. The first lookup in a
// dictionary folds all of its headwords, which takes a third of a second at a million of them;
// the window goes on answering meanwhile. The folded headwords of the last dictionary are kept for
// its next word, and the word counts of the database for as long as it is the one asked about:
// its first lookup counts them, and a lookup that starts meanwhile waits for those counts.
class SuggestionLookup : public QObject {
    Q_OBJECT
public:
    explicit SuggestionLookup(QObject* parent = nullptr);
    ~SuggestionLookup() override;

    // Starts looking the word up among the headwords, with the stems of the dictionary's grammar
    // (WordSuggestions::stemsFor), which live as long as the process, and the counts of the
    // database's text; the answer to an earlier request, if still due, is dropped.
    void request(std::shared_ptr<const HeadwordIndex> headwords, const QString& word,
                 const WordStems* stems = nullptr, CountedText counted = {});
    // Drops the answer still due, if any.
    void cancel();
    // Whether an answer is due.
    bool isBusy() const { return m_due != 0; }

signals:
    // The suggestions for the word last requested (WordSuggestions::offered).
    void found(const QStringList& words);

private:
    struct Answer {
        std::uint64_t request = 0;
        std::shared_ptr<const FoldedHeadwords> folded;
        QStringList words;
    };
    // The word counts of one database, made once by whichever lookup needs them first.
    struct Counts {
        QString databasePath;
        std::once_flag made;
        std::shared_ptr<const WordCounts> counts;
    };
    void deliver();

    QFutureWatcher<Answer> m_watcher;
    std::shared_ptr<const FoldedHeadwords> m_folded;
    std::shared_ptr<Counts> m_counts;
    std::uint64_t m_requests = 0;
    // The number of the request whose answer is due, 0 when none is.
    std::uint64_t m_due = 0;
};
