#pragma once

#include <cstdint>
#include <span>
#include <vector>

class HeadwordIndex;

// A row of a result that reads several tables: which of the result's tables it is in, and its
// rank in that table's headword index.
struct ResultRow {
    std::uint32_t part = 0;
    std::uint32_t rank = 0;

    bool operator==(const ResultRow&) const = default;
};

// The rows that a search found in each of its tables, given as ascending ranks of the table's
// index.
struct PartRows {
    const HeadwordIndex* index = nullptr;
    const std::vector<std::uint32_t>* ranks = nullptr;
};

namespace MergedRows {

// The rows of every part in Turkish alphabetical order of their headwords, the order of each
// index: equal headwords in the order of the parts, and within a part by rank.
std::vector<ResultRow> inTurkishOrder(std::span<const PartRows> parts);

} // namespace MergedRows
