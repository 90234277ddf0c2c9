/*
 * Holds folded description texts, each ended by a zero byte and paired with its rank, and finds
 * the ranks whose text matches LIKE patterns. Matchers fill Parts block by block; the constructor
 * gathers their blocks and puts one View over each, while read() puts a single View over the
 * sections of a mapped derived file that sections() wrote in rank order. matches() runs every
 * pattern over every View, then sorts the ranks, drops repeats and cuts them at m_rows.
 */
#include "data/DescriptionIndex.h"

#include "data/DerivedSections.h"
#include "data/LikePattern.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Each block reserves this much, or more for one larger text, and add() starts a new block rather
// than grow past the reserve, so a block's texts are never reallocated.
constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

// The entries of a view whose text holds the literal: one pass of memmem over all the texts, the
// zero bytes between them keeping a hit inside one text.
void addContaining(std::string_view texts, std::span<const std::uint32_t> starts,
                   std::span<const std::uint32_t> ranks, std::string_view literal,
                   std::vector<std::uint32_t>& found)
{
    const char* const begin = texts.data();
    const char* const end = begin + texts.size();
    const char* at = begin;
    while (at < end) {
        // A hit may run into the next text only if the literal holds a zero byte; otherwise the
        // separators keep it inside one text.
        const void* hit = memmem(at, std::size_t(end - at), literal.data(), literal.size());
        if (!hit)
            return;
        const auto offset = std::uint32_t(static_cast<const char*>(hit) - begin);
        // The first start past the hit; the entry before it holds the hit. With starts {0, 4, 9}
        // and a hit at 6, next points at 9 and the rank is ranks[1].
        const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
        // Only a table of starts damaged in its file has no entry here, or one that ends before
        // the hit.
        if (next == starts.begin() || (next != starts.end() && *next <= offset))
            return;
        // starts is never longer than ranks, in a block or as read() cuts it, so this index stays
        // inside ranks.
        found.push_back(ranks[std::size_t(next - starts.begin()) - 1]);
        // Searching resumes at the next text, so a text holding the literal twice gives its rank
        // once; the min keeps a start read from a file within the texts.
        at = next == starts.end() ? end : begin + std::min<std::size_t>(*next, texts.size());
    }
}

} // namespace

void DescriptionIndex::Part::add(std::uint32_t rank, std::string_view folded)
{
    // The size counts the zero byte, and bytes adds the start and the rank: "kitap" adds 6 + 8 =
    // 14.
    const std::size_t size = folded.size() + 1;
    if (blocks.empty() || blocks.back().texts.size() + size > blocks.back().texts.capacity()) {
        blocks.emplace_back();
        blocks.back().texts.reserve(std::max(kBlockBytes, size));
    }
    Block& block = blocks.back();
    block.starts.push_back(std::uint32_t(block.texts.size()));
    block.ranks.push_back(rank);
    block.texts.append(folded);
    block.texts.push_back('\0');
    bytes += size + 2 * sizeof(std::uint32_t);
}

std::string_view DescriptionIndex::Block::text(std::size_t entry) const
{
    return View{texts, starts, ranks}.text(entry);
}

std::string_view DescriptionIndex::View::entry(std::size_t entry) const
{
    // Both ends are clamped into texts, so a damaged start never reads outside it; the last entry
    // runs to the end of texts.
    const std::size_t begin = std::min<std::size_t>(starts[entry], texts.size());
    const std::size_t end = entry + 1 < starts.size()
                                ? std::clamp<std::size_t>(starts[entry + 1], begin, texts.size())
                                : texts.size();
    return texts.substr(begin, end - begin);
}

std::string_view DescriptionIndex::View::text(std::size_t entry) const
{
    const std::string_view text = this->entry(entry);
    // Drops the zero byte; an empty entry, which only a damaged file has, stays empty.
    return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

DescriptionIndex::DescriptionIndex(std::vector<Part> parts)
{
    for (Part& part : parts) {
        for (Block& block : part.blocks)
            m_blocks.push_back(std::move(block));
    }
    // The views are made only after every block has been moved in, since growing m_blocks moves
    // the strings and could move their characters.
    for (const Block& block : m_blocks)
        m_views.push_back({block.texts, block.starts, block.ranks});
}

std::vector<DerivedFile::Section> DescriptionIndex::sections(Tables& tables) const
{
    using namespace DerivedSections;
    // In the order of the ranks, so that a reader can tell that each rank is given one text.
    std::vector<std::pair<std::uint32_t, std::string_view>> byRank;
    for (const View& view : m_views) {
        for (std::size_t entry = 0; entry < view.ranks.size(); ++entry)
            byRank.emplace_back(view.ranks[entry], view.entry(entry));
    }
    std::sort(byRank.begin(), byRank.end());
    DerivedFile::Section texts{DescriptionTexts, {}};
    texts.pieces.reserve(byRank.size());
    tables.starts.clear();
    tables.ranks.clear();
    // Entries keep their zero byte, so texts "ab" and "c" give starts {0, 3} and then the total,
    // 5, pushed after the loop.
    std::uint32_t offset = 0;
    for (const auto& [rank, text] : byRank) {
        texts.pieces.push_back(text);
        tables.starts.push_back(offset);
        tables.ranks.push_back(rank);
        offset += std::uint32_t(text.size());
    }
    tables.starts.push_back(offset);
    return {
        texts,
        {DescriptionStarts, {DerivedFile::bytesOf(std::span<const std::uint32_t>(tables.starts))}},
        {DescriptionRanks, {DerivedFile::bytesOf(std::span<const std::uint32_t>(tables.ranks))}}};
}

std::shared_ptr<const DescriptionIndex>
DescriptionIndex::read(std::shared_ptr<const DerivedFile> file, std::uint32_t rows)
{
    using namespace DerivedSections;
    const auto texts = file->section(DescriptionTexts);
    const auto starts = file->array<std::uint32_t>(DescriptionStarts);
    const auto ranks = file->array<std::uint32_t>(DescriptionRanks);
    // The shape alone, which reads a few numbers: matching keeps within the arrays whatever they
    // hold, and gives out only ranks below `rows`.
    if (!texts || !starts || !ranks || texts->size() >= UINT32_MAX ||
        !DerivedFile::startsFit(*starts, ranks->size(), texts->size()) || file->isDamaged())
        return nullptr;
    std::shared_ptr<DescriptionIndex> index(new DescriptionIndex);
    // Only as many starts as ranks are taken, so the last entry ends at the end of the texts;
    // m_file keeps the mapping alive under the spans.
    index->m_views.push_back({*texts, starts->first(ranks->size()), *ranks});
    index->m_file = std::move(file);
    index->m_rows = rows;
    return index;
}

void DescriptionIndex::addMatching(const View& view, const LikePattern& pattern,
                                   std::vector<std::uint32_t>& found) const
{
    switch (pattern.kind) {
    case LikePattern::Kind::Nothing:
        return;
    case LikePattern::Kind::Everything:
        // The same rank may come again from another pattern; matches() removes repeats.
        found.insert(found.end(), view.ranks.begin(), view.ranks.end());
        return;
    case LikePattern::Kind::Infix:
        addContaining(view.texts, view.starts, view.ranks, pattern.literal, found);
        return;
    case LikePattern::Kind::Prefix:
    case LikePattern::Kind::General:
        break;
    }
    // Prefix and general patterns are tried on each text without its zero byte.
    for (std::size_t entry = 0; entry < view.ranks.size(); ++entry) {
        if (pattern.matches(view.text(entry)))
            found.push_back(view.ranks[entry]);
    }
}

std::vector<std::uint32_t> DescriptionIndex::matches(const std::vector<LikePattern>& patterns) const
{
    std::vector<std::uint32_t> found;
    for (const LikePattern& pattern : patterns) {
        for (const View& view : m_views)
            addMatching(view, pattern, found);
    }
    // Texts read from the cache file stay in the system's file cache between searches rather than
    // in this process's memory: mapping them again costs far less than matching them.
    if (m_file) {
        for (const View& view : m_views) {
            m_file->release(view.texts);
            m_file->release(DerivedFile::bytesOf(view.starts));
            m_file->release(DerivedFile::bytesOf(view.ranks));
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // With m_rows 100, {3, 99, 100, 4000} becomes {3, 99}; an index made in memory keeps m_rows at
    // UINT32_MAX.
    found.erase(std::lower_bound(found.begin(), found.end(), m_rows), found.end());
    return found;
}

bool DescriptionIndex::isDamaged() const
{
    return m_file && m_file->isDamaged();
}

std::size_t DescriptionIndex::bytes() const
{
    std::size_t total = 0;
    // Blocks count the memory they reserved, not only what they use.
    for (const Block& block : m_blocks)
        total += block.texts.capacity() +
                 sizeof(std::uint32_t) * (block.starts.capacity() + block.ranks.capacity());
    // An index read from a file always has exactly one view, made by read().
    if (m_file)
        total += m_views.front().texts.size() + m_views.front().starts.size_bytes() +
                 m_views.front().ranks.size_bytes();
    return total;
}
