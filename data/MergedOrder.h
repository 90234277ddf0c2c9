#pragma once

#include <cstdint>
#include <memory>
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

// The rows of several tables in one Turkish alphabetical order of their headwords, the order of
// each table's index: equal headwords in the order of the tables, and within a table by rank.
// Derived once from the tables' headword indexes, it turns the merge of a search's rows from
// several tables into a walk over positions.
class MergedOrder {
public:
    // The order of every row of the indexes, given in the order of their tables.
    explicit MergedOrder(std::span<const HeadwordIndex* const> indexes);

    // The rows that a search found in each table, given as ranks of its index, in the order.
    std::vector<ResultRow> rowsOf(std::span<const std::vector<std::uint32_t>* const> ranks) const;

    std::size_t size() const { return m_rows.size(); }

private:
    // Every row in the order, and the place in it of each table's ranks.
    std::vector<ResultRow> m_rows;
    std::vector<std::vector<std::uint32_t>> m_positions;
};
