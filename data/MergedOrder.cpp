#include "data/MergedOrder.h"

#include "data/HeadwordIndex.h"
#include "text/TurkishCollator.h"

#include <algorithm>
#include <bit>

namespace {

const TurkishCollator& collator()
{
    static const TurkishCollator turkish;
    return turkish;
}

// The next row of one table in a merge.
struct Head {
    std::uint32_t part = 0;
    std::uint32_t rank = 0;
};

} // namespace

// A merge of the tables' rank orders: a heap of each table's next row, the first in the order on
// top. Comparing two headwords is much cheaper than making their sort keys.
MergedOrder::MergedOrder(std::span<const HeadwordIndex* const> indexes)
{
    std::size_t total = 0;
    std::vector<Head> heads;
    m_positions.resize(indexes.size());
    for (std::uint32_t part = 0; part < indexes.size(); ++part) {
        const std::uint32_t size = indexes[part]->size();
        total += size;
        m_positions[part].resize(size);
        if (size > 0)
            heads.push_back({part, 0});
    }
    // Whether a comes after b: the heap keeps the earliest row on top.
    const auto after = [&indexes](const Head& a, const Head& b) {
        const int order =
            collator().compare(indexes[a.part]->text(a.rank), indexes[b.part]->text(b.rank));
        return order != 0 ? order > 0 : a.part > b.part;
    };
    std::make_heap(heads.begin(), heads.end(), after);
    m_rows.reserve(total);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), after);
        Head& head = heads.back();
        m_positions[head.part][head.rank] = std::uint32_t(m_rows.size());
        m_rows.push_back({head.part, head.rank});
        if (++head.rank == indexes[head.part]->size())
            heads.pop_back();
        else
            std::push_heap(heads.begin(), heads.end(), after);
    }
}

// The positions of the rows found are marked in a bitmap, which is then read in order.
std::vector<ResultRow>
MergedOrder::rowsOf(std::span<const std::vector<std::uint32_t>* const> ranks) const
{
    std::vector<std::uint64_t> found((m_rows.size() + 63) / 64);
    std::size_t count = 0;
    for (std::size_t part = 0; part < ranks.size() && part < m_positions.size(); ++part) {
        const std::vector<std::uint32_t>& positions = m_positions[part];
        for (const std::uint32_t rank : *ranks[part]) {
            if (rank >= positions.size())
                continue;
            const std::uint32_t position = positions[rank];
            found[position / 64] |= std::uint64_t(1) << (position % 64);
            ++count;
        }
    }
    std::vector<ResultRow> rows;
    rows.reserve(count);
    for (std::size_t word = 0; word < found.size(); ++word) {
        for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1)
            rows.push_back(m_rows[word * 64 + std::size_t(std::countr_zero(bits))]);
    }
    return rows;
}
