#include "data/DescriptionIndex.h"

#include "data/LikePattern.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Part = DescriptionIndex::Part;

// The entries of a part whose text holds the literal: one pass of memmem over all the texts, the
// zero bytes between them keeping a hit inside one text.
void addContaining(const Part& part, std::string_view literal, std::vector<std::uint32_t>& found)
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

void addMatching(const Part& part, const LikePattern& pattern, std::vector<std::uint32_t>& found)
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
    starts.push_back(std::uint32_t(texts.size()));
    ranks.push_back(rank);
    texts.append(folded);
    texts.push_back('\0');
}

std::string_view DescriptionIndex::Part::text(std::size_t entry) const
{
    const std::size_t end = entry + 1 < starts.size() ? starts[entry + 1] : texts.size();
    return std::string_view(texts).substr(starts[entry], end - 1 - starts[entry]);
}

DescriptionIndex::DescriptionIndex(std::vector<Part> parts)
    : m_parts(std::move(parts))
{
}

std::vector<std::uint32_t> DescriptionIndex::matches(const std::vector<LikePattern>& patterns) const
{
    std::vector<std::uint32_t> found;
    for (const LikePattern& pattern : patterns) {
        for (const Part& part : m_parts)
            addMatching(part, pattern, found);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::size_t DescriptionIndex::bytes() const
{
    std::size_t total = 0;
    for (const Part& part : m_parts)
        total += part.texts.size() + 4 * (part.starts.size() + part.ranks.size());
    return total;
}
