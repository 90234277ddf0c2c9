#include "data/FoldedHeadwords.h"

#include "data/HeadwordIndex.h"
#include "text/TurkishLetters.h"

#include <QStringView>

#include <algorithm>
#include <functional>

namespace {

std::u16string foldedHeadword(const HeadwordIndex& headwords, std::uint32_t rank)
{
    const std::u16string_view text = headwords.text(rank);
    return TurkishLetters::foldedWord(QStringView(text.data(), qsizetype(text.size())));
}

std::uint64_t hashOf(std::u16string_view folded)
{
    return std::hash<std::u16string_view>{}(folded);
}

} // namespace

FoldedHeadwords::FoldedHeadwords(std::shared_ptr<const HeadwordIndex> headwords)
    : m_headwords(std::move(headwords))
{
    const std::uint32_t count = m_headwords->size();
    m_byHash.reserve(count);
    for (std::uint32_t rank = 0; rank < count; ++rank)
        m_byHash.emplace_back(hashOf(foldedHeadword(*m_headwords, rank)), rank);
    std::sort(m_byHash.begin(), m_byHash.end());
}

QString FoldedHeadwords::headword(std::uint32_t rank) const
{
    return m_headwords->headword(rank);
}

std::vector<std::uint32_t> FoldedHeadwords::ranksOf(std::u16string_view folded) const
{
    std::vector<std::uint32_t> ranks;
    const std::uint64_t hash = hashOf(folded);
    auto at = std::lower_bound(m_byHash.begin(), m_byHash.end(), std::make_pair(hash, 0u));
    // Equal hashes of different forms are told apart by the forms themselves.
    for (; at != m_byHash.end() && at->first == hash; ++at) {
        if (foldedHeadword(*m_headwords, at->second) == folded)
            ranks.push_back(at->second);
    }
    return ranks;
}
