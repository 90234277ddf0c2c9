#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The headwords of one dictionary as a forgiving lookup reads them: each by its rank in Turkish
// order, and found by its folded form (TurkishLetters::foldedWord).
class HeadwordLookup {
public:
    virtual ~HeadwordLookup() = default;
    virtual QString headword(std::uint32_t rank) const = 0;
    // The ranks, ascending, of the headwords whose folded form is this one.
    virtual std::vector<std::uint32_t> ranksOf(std::u16string_view folded) const = 0;
    // The ranks, ascending, of the headwords of more than one word (tam sayı) whose folded form
    // without its spaces (joined) is this one (tamsayi).
    virtual std::vector<std::uint32_t> ranksWrittenApart(std::u16string_view together) const = 0;

    static std::u16string joined(std::u16string_view folded)
    {
        std::u16string out(folded);
        out.erase(std::remove(out.begin(), out.end(), u' '), out.end());
        return out;
    }
};
