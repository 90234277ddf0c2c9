/*
 * Numbers each request and runs the folding, counting and ranking in QtConcurrent::run, on copies
 * captured by the lambda. The watcher's finished signal calls deliver() on the owner's thread.
 * deliver() keeps the folded headwords for the next request and emits only the answer still due.
 * The word counts are shared per database path, and a once_flag makes the first lookup count them
 * while later ones wait.
 */
#include "search/SuggestionLookup.h"

#include "data/DescriptionWordCounts.h"
#include "data/FoldedHeadwords.h"
#include "data/HeadwordIndex.h"
#include "search/WordSuggestions.h"
#include "text/WordCounts.h"

#include <QtConcurrent/QtConcurrentRun>

SuggestionLookup::SuggestionLookup(QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Answer>::finished, this, &SuggestionLookup::deliver);
}

// A lookup still under way goes on to its end on its own copies and is forgotten.
SuggestionLookup::~SuggestionLookup() = default;

void SuggestionLookup::request(std::shared_ptr<const HeadwordIndex> headwords, const QString& word,
                               const WordStems* stems, CountedText counted)
{
    m_due = ++m_requests;
    std::shared_ptr<const FoldedHeadwords> folded = m_folded;
    // Kept folding is reused only if it was built on this very index object, compared by address;
    // another dictionary's index makes it fold again.
    if (folded && &folded->headwords() != headwords.get())
        folded.reset();
    // A new Counts is made only when the path changes; an empty path leaves the kept one alone but
    // passes no counts to the lookup.
    if (!counted.databasePath.isEmpty() &&
        (!m_counts || m_counts->databasePath != counted.databasePath)) {
        m_counts = std::make_shared<Counts>();
        m_counts->databasePath = counted.databasePath;
    }
    std::shared_ptr<Counts> counts = counted.databasePath.isEmpty() ? nullptr : m_counts;
    m_watcher.setFuture(QtConcurrent::run([request = m_due, headwords = std::move(headwords),
                                           folded = std::move(folded), counts = std::move(counts),
                                           descriptionText = std::move(counted.descriptionText),
                                           word, stems] {
        // The answer carries the folded headwords so that deliver() can keep them even when the
        // answer is no longer due.
        Answer answer{request, folded, {}};
        if (!answer.folded)
            answer.folded = std::make_shared<const FoldedHeadwords>(headwords);
        if (counts) {
            // Lookups sharing this Counts block here until the first one has counted the file.
            std::call_once(counts->made, [&] {
                counts->counts =
                    DescriptionWordCounts::ofFile(counts->databasePath, descriptionText);
            });
        }
        answer.words = WordSuggestions::offered(*answer.folded, word,
                                                {stems, counts ? counts->counts.get() : nullptr});
        headwords->releasePages();
        return answer;
    }));
}

void SuggestionLookup::cancel()
{
    m_due = 0;
}

void SuggestionLookup::deliver()
{
    Answer answer = m_watcher.result();
    // The folding is kept before the due check, so work done for a dropped request still helps the
    // next one.
    m_folded = std::move(answer.folded);
    if (answer.request != m_due)
        return;
    m_due = 0;
    emit found(answer.words);
}
