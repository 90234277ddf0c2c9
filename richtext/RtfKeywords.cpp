#include "richtext/RtfKeywords.h"

#include "richtext/RtfKeywordList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace RichText {

namespace {

constexpr std::size_t LongestWord = [] {
    std::size_t longest = 0;
    for (const KeywordEntry& entry : KeywordList::AllEntries)
        longest = std::max(longest, entry.word.size());
    return longest;
}();

// A hash of the length and three letters of a word: a look-up costs no loop over the word and,
// mostly, one comparison.
constexpr std::uint32_t keyOf(std::string_view word)
{
    const auto letter = [&](std::size_t i) {
        return std::uint32_t(std::uint8_t(word[i]));
    };
    return letter(0) | letter(word.size() - 1) << 8 | letter(word.size() / 2) << 16 |
           std::uint32_t(word.size()) << 24;
}

constexpr std::size_t TableBits = 10; // four times the words, and more
constexpr std::size_t TableSize = std::size_t(1) << TableBits;
static_assert(TableSize >= 4 * KeywordList::EntryCount);

constexpr std::size_t slotOf(std::uint32_t key)
{
    return (key * 0x9E3779B1u) >> (32 - TableBits);
}

struct Slot {
    std::uint32_t key = 0; // 0 for an empty slot: no word is empty
    std::array<char, LongestWord> word{};
    KeywordInfo info;
};

// An open-addressing table, built when the program is compiled.
constexpr std::array<Slot, TableSize> Table = [] {
    std::array<Slot, TableSize> table{};
    for (const KeywordEntry& entry : KeywordList::AllEntries) {
        const std::uint32_t key = keyOf(entry.word);
        std::size_t slot = slotOf(key);
        while (table[slot].key != 0)
            slot = (slot + 1) % TableSize;
        table[slot].key = key;
        for (std::size_t i = 0; i < entry.word.size(); ++i)
            table[slot].word[i] = entry.word[i];
        table[slot].info = entry.info;
    }
    return table;
}();

} // namespace

KeywordInfo lookUpKeyword(std::string_view word)
{
    if (word.empty() || word.size() > LongestWord)
        return {};
    const std::uint32_t key = keyOf(word);
    for (std::size_t slot = slotOf(key); Table[slot].key != 0; slot = (slot + 1) % TableSize) {
        if (Table[slot].key == key &&
            word == std::string_view(Table[slot].word.data(), word.size()))
            return Table[slot].info;
    }
    return {};
}

} // namespace RichText
