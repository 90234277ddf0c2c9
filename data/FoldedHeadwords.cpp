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

std::u16string joinedWords(std::u16string folded)
{
    folded.erase(std::remove(folded.begin(), folded.end(), u' '), folded.end());
    return folded;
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
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        const std::u16string folded = foldedHeadword(*m_headwords, rank);
        m_byHash.emplace_back(hashOf(folded), rank);
        const std::u16string joined = joinedWords(folded);
        if (joined.size() != folded.size() && !joined.empty())
            m_apartByHash.emplace_back(hashOf(joined), rank);
    }
    std::sort(m_byHash.begin(), m_byHash.end());
    std::sort(m_apartByHash.begin(), m_apartByHash.end());
}

QString FoldedHeadwords::headword(std::uint32_t rank) const
{
    return m_headwords->headword(rank);
}

std::vector<std::uint32_t> FoldedHeadwords::ranksOf(std::u16string_view folded) const
{
    return ranksIn(m_byHash, folded, false);
}

std::vector<std::uint32_t> FoldedHeadwords::ranksWrittenApart(std::u16string_view joined) const
{
    return ranksIn(m_apartByHash, joined, true);
}

std::vector<std::uint32_t> FoldedHeadwords::ranksIn(const HashTable& table,
                                                    std::u16string_view form, bool joined) const
{
    std::vector<std::uint32_t> ranks;
    const std::uint64_t hash = hashOf(form);
    auto at = std::lower_bound(table.begin(), table.end(), std::make_pair(hash, 0u));
    // Equal hashes of different forms are told apart by the forms themselves.
    for (; at != table.end() && at->first == hash; ++at) {
        const std::u16string folded = foldedHeadword(*m_headwords, at->second);
        if ((joined ? joinedWords(folded) : folded) == form)
            ranks.push_back(at->second);
    }
    return ranks;
}
