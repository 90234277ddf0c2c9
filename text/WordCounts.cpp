/*
 * Counter stores one hash for each letter run of each text it is given. counts() sorts these
 * hashes and turns each run of equal values into a pair of hash and count, so the pairs are sorted
 * and each hash appears once. countOf finds a word by binary search on that order. The words are
 * hashed in their normalized form, so countOf must also be given a normalized word, or it misses
 * the word.
 */
#include "text/WordCounts.h"

#include "text/TurkishLetters.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <string>

namespace {

std::uint64_t hashOf(std::u16string_view normalized)
{
    return std::hash<std::u16string_view>{}(normalized);
}

} // namespace

void WordCounts::Counter::addText(std::u16string_view text)
{
    std::size_t start = 0;
    // i runs one past the end, so the last word closes without a separate step. Any non-letter, an
    // apostrophe included, ends a word, and a run of non-letters adds no empty word because i >
    // start fails.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && QChar(text[i]).isLetter())
            continue;
        if (i > start) {
            const std::u16string_view word = text.substr(start, i - start);
            m_words.push_back(hashOf(
                TurkishLetters::normalized(QStringView(word.data(), qsizetype(word.size())))));
        }
        start = i + 1;
    }
}

WordCounts WordCounts::Counter::counts() &&
{
    std::vector<std::uint64_t> words = std::move(m_words);
    std::sort(words.begin(), words.end());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> counts;
    for (auto at = words.begin(); at != words.end();) {
        // For example, the sorted hashes 5 5 9 give the pairs (5, 2) and then (9, 1).
        const auto end = std::upper_bound(at, words.end(), *at);
        counts.emplace_back(*at, std::uint32_t(end - at));
        at = end;
    }
    counts.shrink_to_fit();
    return WordCounts(std::move(counts));
}

WordCounts::WordCounts(std::vector<std::pair<std::uint64_t, std::uint32_t>> counts)
    : m_counts(std::move(counts))
{
}

WordCounts WordCounts::of(std::u16string_view text)
{
    Counter counter;
    counter.addText(text);
    return std::move(counter).counts();
}

std::uint32_t WordCounts::countOf(std::u16string_view normalized) const
{
    const std::uint64_t hash = hashOf(normalized);
    const auto found = std::lower_bound(m_counts.begin(), m_counts.end(), hash,
                                        [](const std::pair<std::uint64_t, std::uint32_t>& entry,
                                           std::uint64_t wanted) { return entry.first < wanted; });
    // A word never added, or a query on an empty WordCounts, gives 0.
    return found != m_counts.end() && found->first == hash ? found->second : 0;
}
