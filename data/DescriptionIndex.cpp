#include "data/DescriptionIndex.h"

#include "data/LikePattern.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Block = DescriptionIndex::Block;

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

// The entries of a block whose text holds the literal: one pass of memmem over all the texts, the
// zero bytes between them keeping a hit inside one text.
void addContaining(const Block& part, std::string_view literal, std::vector<std::uint32_t>& found)
{
    const char* const begin = part.texts.data();
    const char* const end = begin + part.texts.size();
    const char* at = begin;
    while (at < end) {
        const void* hit = memmem(at, std::size_t(end - at), literal.data(), literal.size());
        if (!hit)
            return;
        const auto offset = std::uint32_t(static_cast<const char*>(hit) - begin);
        const auto next = std::upper_bound(part.starts.begin(), part.starts.end(), offset);
        const std::size_t entry = std::size_t(next - part.starts.begin()) - 1;
        found.push_back(part.ranks[entry]);
        at = next == part.starts.end() ? end : begin + *next;
    }
}

void addMatching(const Block& part, const LikePattern& pattern, std::vector<std::uint32_t>& found)
{
    switch (pattern.kind) {
    case LikePattern::Kind::Nothing:
        return;
    case LikePattern::Kind::Everything:
        found.insert(found.end(), part.ranks.begin(), part.ranks.end());
        return;
    case LikePattern::Kind::Infix:
        addContaining(part, pattern.literal, found);
        return;
    case LikePattern::Kind::Prefix:
    case LikePattern::Kind::General:
        break;
    }
    for (std::size_t entry = 0; entry < part.ranks.size(); ++entry) {
        if (pattern.matches(part.text(entry)))
            found.push_back(part.ranks[entry]);
    }
}

} // namespace

void DescriptionIndex::Part::add(std::uint32_t rank, std::string_view folded)
{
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
    const std::size_t end = entry + 1 < starts.size() ? starts[entry + 1] : texts.size();
    return std::string_view(texts).substr(starts[entry], end - 1 - starts[entry]);
}

DescriptionIndex::DescriptionIndex(std::vector<Part> parts)
{
    for (Part& part : parts) {
        for (Block& block : part.blocks)
            m_blocks.push_back(std::move(block));
    }
}

std::vector<std::uint32_t> DescriptionIndex::matches(const std::vector<LikePattern>& patterns) const
{
    std::vector<std::uint32_t> found;
    for (const LikePattern& pattern : patterns) {
        for (const Block& block : m_blocks)
            addMatching(block, pattern, found);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::size_t DescriptionIndex::bytes() const
{
    std::size_t total = 0;
    for (const Block& block : m_blocks)
        total += block.texts.capacity() +
                 sizeof(std::uint32_t) * (block.starts.capacity() + block.ranks.capacity());
    return total;
}
