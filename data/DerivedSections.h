#pragma once

#include <cstdint>

// The sections of a table's file of derived data.
namespace DerivedSections {

enum : std::uint32_t {
    // The headword index.
    Rowids = 1,
    Text,
    TextStarts,
    Folded,
    FoldedStarts,
    EntryOfRank,
    RankOfEntry,
    ByFolded,
    // The folded descriptions, and what read them.
    DescriptionReader = 16,
    DescriptionTexts,
    DescriptionStarts,
    DescriptionRanks,
};

} // namespace DerivedSections
