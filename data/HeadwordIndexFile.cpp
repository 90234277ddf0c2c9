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
    if (!index.fitsTogether() || file->isDamaged())
        return std::nullopt;
    index.m_file = file.get();
    index.m_storage = std::move(file);
    return index;
}

// Whether the arrays have the sizes of one index and the tables of starts begin at zero and end at
// their texts' ends: a few numbers, so that a lookup reads only the pages that it needs. What the
// arrays hold between is taken as it is: every accessor keeps the numbers it reads within the
// arrays, so that a damaged or forged file gives wrong rows, never a read outside them.
bool HeadwordIndex::fitsTogether() const
{
    const std::size_t count = m_rowids.size();
    return count < std::size_t(UINT32_MAX) && m_entryOfRank.size() == count &&
           m_rankOfEntry.size() == count && m_byFolded.size() == count &&
           DerivedFile::startsFit(m_textStarts, count, m_text.size()) &&
           DerivedFile::startsFit(m_foldedStarts, count, m_folded.size());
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
