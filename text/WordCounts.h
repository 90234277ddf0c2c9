#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// How often each word occurs in a body of text, by its normalized form
// (TurkishLetters::normalized): the lookup's measure of which of two headwords a reader more likely
// means. A word is a run of letters; an apostrophe ends it (Ankara'da: Ankara). The words are kept
// as 64-bit hashes with their counts, sorted: 16 bytes a word, where a table of the words took
// about 60, for as long as the window runs. Two words of a text whose hashes meet are too unlikely
// to weigh.
class WordCounts {
public:
    // Gathers the words of texts, then gives their counts.
    class Counter {
    public:
        void addText(std::u16string_view text);
        WordCounts counts() &&;

    private:
        std::vector<std::uint64_t> m_words;
    };

    WordCounts() = default;

    std::uint32_t countOf(std::u16string_view normalized) const;
    // The number of different words.
    std::size_t size() const { return m_counts.size(); }

    // The counts of the words of one text.
    static WordCounts of(std::u16string_view text);

private:
    explicit WordCounts(std::vector<std::pair<std::uint64_t, std::uint32_t>> counts);

    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_counts;
};
