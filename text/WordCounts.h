#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// How often each word occurs in a body of text, by its normalized form
// (TurkishLetters::normalized): the lookup's measure of which of two headwords a reader more likely
// means. A word is a run of letters; an apostrophe ends it (Ankara'da: Ankara).
class WordCounts {
public:
    void addText(std::u16string_view text);
    std::uint32_t countOf(std::u16string_view normalized) const;
    std::size_t size() const { return m_counts.size(); }

private:
    void addWord(std::u16string_view word);

    std::unordered_map<std::u16string, std::uint32_t> m_counts;
};
