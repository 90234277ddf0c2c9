#pragma once

#include "data/DerivedFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LikePattern;

// The shown text of every description of one table, folded by the LIKE's rule and held in memory,
// so that the searches after the first one match descriptions without reading the file again.
// Derived data only: made by the first search inside the descriptions and dropped with the
// headword index when the file changes. Held on the heap as made, or in the mapped file of derived
// data that it was written to, in the order of the ranks. As with the headword index, every number
// read from a mapped file is kept within its arrays where it is used.
class DescriptionIndex {
public:
    // Folded texts as one thread made them, in any order of rank, in blocks that are filled and
    // never moved, so that the texts are not copied again as they grow.
    struct Block {
        std::string texts;                 // each text followed by a zero byte
        std::vector<std::uint32_t> starts; // where each text begins
        std::vector<std::uint32_t> ranks;  // the rank of each text

        std::string_view text(std::size_t entry) const;
    };
    struct Part {
        std::vector<Block> blocks;
        std::size_t bytes = 0;

        void add(std::uint32_t rank, std::string_view folded);
    };

    // No index is kept past this many bytes of folded text: a larger table is matched from the
    // file every time instead of filling the memory.
    static constexpr std::size_t MaxBytes = std::size_t(256) << 20;

    explicit DescriptionIndex(std::vector<Part> parts);
    // The index that sections() of an index wrote into the file, for a headword index of `rows`
    // rows; nothing when the sections are missing or their sizes do not fit together. What the
    // arrays hold is not checked: a damaged or forged file matches wrong rows, never reads outside
    // its arrays or gives a rank of `rows` or more.
    static std::shared_ptr<const DescriptionIndex> read(std::shared_ptr<const DerivedFile> file,
                                                        std::uint32_t rows);
    // What sections() writes besides the texts themselves: where each begins and its rank.
    struct Tables {
        std::vector<std::uint32_t> starts;
        std::vector<std::uint32_t> ranks;
    };
    // Its texts as sections of a file of derived data, in the order of their ranks; valid as long
    // as the index and `tables`, which holds the tables written beside them.
    std::vector<DerivedFile::Section> sections(Tables& tables) const;

    // The ranks, ascending, whose folded text matches any of the patterns. Rows whose description
    // is null are not in the index and match nothing.
    std::vector<std::uint32_t> matches(const std::vector<LikePattern>& patterns) const;

    std::size_t bytes() const;
    // Whether the file that holds the index was found cut short: it is to be made anew.
    bool isDamaged() const;

private:
    // Texts as a block holds them: each followed by a zero byte, beginning at starts.
    struct View {
        std::string_view texts;
        std::span<const std::uint32_t> starts;
        std::span<const std::uint32_t> ranks;

        // The text with the zero byte that ends it.
        std::string_view entry(std::size_t entry) const;
        std::string_view text(std::size_t entry) const;
    };

    DescriptionIndex() = default;
    void addMatching(const View& view, const LikePattern& pattern,
                     std::vector<std::uint32_t>& found) const;

    std::vector<Block> m_blocks;
    std::shared_ptr<const DerivedFile> m_file;
    // The blocks, or the one text of the file.
    std::vector<View> m_views;
    // The rows of the headword index: a rank read from a file is given out only below it.
    std::uint32_t m_rows = UINT32_MAX;
};
