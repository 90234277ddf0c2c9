#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

class FoldedHeadwords;
class HeadwordIndex;
class WordStems;

// Finds the suggestions offered after a search on a worker thread. The first lookup in a
// dictionary folds all of its headwords, which takes a third of a second at a million of them;
// the window goes on answering meanwhile. The folded headwords of the last dictionary are kept for
// its next word.
class SuggestionLookup : public QObject {
    Q_OBJECT
public:
    explicit SuggestionLookup(QObject* parent = nullptr);
    ~SuggestionLookup() override;

    // Starts looking the word up among the headwords, with the stems of the dictionary's grammar
    // (WordSuggestions::stemsFor), which live as long as the process; the answer to an earlier
    // request, if still due, is dropped.
    void request(std::shared_ptr<const HeadwordIndex> headwords, const QString& word,
                 const WordStems* stems = nullptr);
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
    void deliver();

    QFutureWatcher<Answer> m_watcher;
    std::shared_ptr<const FoldedHeadwords> m_folded;
    std::uint64_t m_requests = 0;
    // The number of the request whose answer is due, 0 when none is.
    std::uint64_t m_due = 0;
};
