#include "data/MergedRows.h"

#include "data/HeadwordIndex.h"
#include "text/TurkishCollator.h"

#include <string>

namespace MergedRows {
namespace {

const TurkishCollator& collator()
{
    static const TurkishCollator turkish;
    return turkish;
}

// The next row of one part and the sort key of its headword.
struct Head {
    std::uint32_t part = 0;
    std::size_t next = 0;
    std::string key;
};

void readKey(const PartRows& rows, Head& head)
{
    head.key.clear();
    collator().appendSortKey(rows.index->text((*rows.ranks)[head.next]), head.key);
}

} // namespace

std::vector<ResultRow> inTurkishOrder(std::span<const PartRows> parts)
{
    std::size_t total = 0;
    std::vector<Head> heads;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        total += parts[part].ranks->size();
        if (!parts[part].ranks->empty())
            heads.push_back({std::uint32_t(part), 0, {}});
    }
    std::vector<ResultRow> rows;
    rows.reserve(total);
    // One part needs no keys: its ranks are its order.
    if (heads.size() == 1) {
        for (const std::uint32_t rank : *parts[heads.front().part].ranks)
            rows.push_back({heads.front().part, rank});
        return rows;
    }
    for (Head& head : heads)
        readKey(parts[head.part], head);
    // Few parts hold rows, so the smallest head is found by looking at each; the first of equal
    // keys is the earlier part.
    while (!heads.empty()) {
        std::size_t least = 0;
        for (std::size_t i = 1; i < heads.size(); ++i) {
            if (heads[i].key < heads[least].key)
                least = i;
        }
        Head& head = heads[least];
        const PartRows& part = parts[head.part];
        rows.push_back({head.part, (*part.ranks)[head.next]});
        if (++head.next == part.ranks->size())
            heads.erase(heads.begin() + std::ptrdiff_t(least));
        else
            readKey(part, head);
    }
    return rows;
}

} // namespace MergedRows
