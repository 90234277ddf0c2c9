// The headword index written to and read from a file of derived data.

#include "data/HeadwordIndex.h"

#include "data/DerivedFile.h"
#include "data/DerivedSections.h"

std::vector<DerivedFile::Section> HeadwordIndex::sections() const
{
    using namespace DerivedSections;
    return {{Rowids, {DerivedFile::bytesOf(m_rowids)}},
            {Text, {DerivedFile::bytesOf(std::span<const char16_t>(m_text.data(), m_text.size()))}},
            {TextStarts, {DerivedFile::bytesOf(m_textStarts)}},
            {Folded, {m_folded}},
            {FoldedStarts, {DerivedFile::bytesOf(m_foldedStarts)}},
            {EntryOfRank, {DerivedFile::bytesOf(m_entryOfRank)}},
            {RankOfEntry, {DerivedFile::bytesOf(m_rankOfEntry)}},
            {ByFolded, {DerivedFile::bytesOf(m_byFolded)}}};
}

std::optional<HeadwordIndex> HeadwordIndex::read(std::shared_ptr<const DerivedFile> file)
{
    using namespace DerivedSections;
    const auto rowids = file->array<std::int64_t>(Rowids);
    const auto text = file->array<char16_t>(Text);
    const auto textStarts = file->array<std::uint32_t>(TextStarts);
    const auto folded = file->section(Folded);
    const auto foldedStarts = file->array<std::uint32_t>(FoldedStarts);
    const auto entryOfRank = file->array<std::uint32_t>(EntryOfRank);
    const auto rankOfEntry = file->array<std::uint32_t>(RankOfEntry);
    const auto byFolded = file->array<std::uint32_t>(ByFolded);
    if (!rowids || !text || !textStarts || !folded || !foldedStarts || !entryOfRank ||
        !rankOfEntry || !byFolded)
        return std::nullopt;

    HeadwordIndex index;
    index.m_rowids = *rowids;
    index.m_text = std::u16string_view(text->data(), text->size());
    index.m_textStarts = *textStarts;
    index.m_folded = *folded;
    index.m_foldedStarts = *foldedStarts;
    index.m_entryOfRank = *entryOfRank;
    index.m_rankOfEntry = *rankOfEntry;
    index.m_byFolded = *byFolded;
    if (!index.isWhole() || file->isDamaged())
        return std::nullopt;
    // The checks read every page; a search maps again only the pages that it reads.
    index.m_file = file.get();
    index.releasePages();
    index.m_storage = std::move(file);
    return index;
}

// Whether the arrays fit together, so that no lookup reads outside them, and whether the orders
// are those of the texts: what a damaged, foreign or forged file could not give. Each check reads
// its arrays once.
bool HeadwordIndex::isWhole() const
{
    const std::size_t count = m_rowids.size();
    if (count >= std::size_t(UINT32_MAX) || m_textStarts.size() != count + 1 ||
        m_foldedStarts.size() != count + 1 || m_entryOfRank.size() != count ||
        m_rankOfEntry.size() != count || m_byFolded.size() != count)
        return false;
    if (!DerivedFile::validStarts(m_textStarts, m_text.size(), false) ||
        !DerivedFile::validStarts(m_foldedStarts, m_folded.size(), true))
        return false;
    for (std::size_t entry = 0; entry < count; ++entry) {
        if (m_folded[m_foldedStarts[entry + 1] - 1] != '\0')
            return false;
    }
    // Rank to entry and back: each a permutation and the other's inverse.
    for (std::size_t rank = 0; rank < count; ++rank) {
        if (m_entryOfRank[rank] >= count || m_rankOfEntry[m_entryOfRank[rank]] != rank)
            return false;
    }
    // The order for prefixes: every rank once, by folded text.
    std::vector<bool> seen(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rank = m_byFolded[i];
        if (rank >= count || seen[rank] || (i > 0 && folded(m_byFolded[i - 1]) > folded(rank)))
            return false;
        seen[rank] = true;
    }
    return true;
}

bool HeadwordIndex::isDamaged() const
{
    return m_file && m_file->isDamaged();
}

void HeadwordIndex::releasePages() const
{
    if (!m_file)
        return;
    for (const DerivedFile::Section& section : sections())
        m_file->release(section.pieces.front());
}
