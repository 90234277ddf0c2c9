/*
 * Finds a table's headwords by folded form. Each rank's folded headword is hashed into a table of
 * (hash, rank) pairs sorted for binary search. Headwords that contain a space are also stored
 * under the hash of their joined form in a second table. A lookup hashes the form it is given,
 * walks the run of equal hashes, and folds each candidate again to compare the text itself.
 * Nothing but hashes and ranks is stored, and the folded text is recomputed from the index
 * whenever it is needed.
 */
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
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        const std::u16string folded = foldedHeadword(*m_headwords, rank);
        m_byHash.emplace_back(hashOf(folded), rank);
        // Only headwords that hold a space go into the second table. A joined form that comes out
        // empty is left out.
        if (folded.find(u' ') != std::u16string::npos) {
            const std::u16string together = joined(folded);
            if (!together.empty())
                m_apartByHash.emplace_back(hashOf(together), rank);
        }
    }
    // Sorting by the pair puts equal hashes together in rank order, which both ranksIn's
    // lower_bound and the order of its results depend on.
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

std::vector<std::uint32_t> FoldedHeadwords::ranksWrittenApart(std::u16string_view together) const
{
    return ranksIn(m_apartByHash, together, true);
}

std::vector<std::uint32_t> FoldedHeadwords::ranksIn(const HashTable& table,
                                                    std::u16string_view form, bool apart) const
{
    std::vector<std::uint32_t> ranks;
    const std::uint64_t hash = hashOf(form);
    // Pairing the hash with rank 0 lands on the first entry of that hash, since no rank is below
    // 0.
    auto at = std::lower_bound(table.begin(), table.end(), std::make_pair(hash, 0u));
    // Equal hashes of different forms are told apart by the forms themselves.
    for (; at != table.end() && at->first == hash; ++at) {
        const std::u16string folded = foldedHeadword(*m_headwords, at->second);
        // In the second table the candidate's joined form is compared, because that is the key it
        // was hashed under.
        if ((apart ? joined(folded) : folded) == form)
            ranks.push_back(at->second);
    }
    return ranks;
}
