/*
 * Builds an in-memory index of a table's headwords. One pass reads each kept row's rowid, its
 * UTF-16 text, its folded form and a Turkish collation key into parallel arrays, numbered by entry
 * in read order. Ranking then sorts the entries into Turkish order, breaking ties by rowid, and
 * keeps the permutation both ways. A second sort orders the ranks by folded text for prefix
 * search. Lookups cover prefix, infix and general LIKE patterns over a slice of entries, plus a
 * rowid-to-rank map built on first use. All of them return ranks in ascending order.
 */
#include "data/HeadwordIndex.h"

#include "data/EngineError.h"
#include "data/LikePattern.h"
#include "data/Sqlite.h"
#include "text/TurkishCollator.h"
#include "text/TurkishFolding.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// An entry while it is sorted: the first eight bytes of its key as a number, so that most
// comparisons are one integer comparison.
struct SortItem {
    std::uint64_t prefix;
    std::uint32_t entry;
};

std::uint64_t prefixOf(std::string_view bytes)
{
    std::uint64_t prefix = 0;
    // The first eight bytes are packed big-endian and short keys are padded with zeros, so
    // comparing numbers matches comparing bytes. For example, "ab" gives 0x6162000000000000, which
    // is below the prefix of "abc", 0x6162630000000000.
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < bytes.size() ? std::uint8_t(bytes[i]) : 0);
    return prefix;
}

// Sorts by prefix with a radix sort, then puts each run of equal prefixes in order by the whole
// key and, last, by the tie-breaker.
template <typename KeyOf, typename TieLess>
void sortItems(std::vector<SortItem>& items, KeyOf keyOf, TieLess tieLess)
{
    std::vector<SortItem> buffer(items.size());
    // This is a least-significant-digit radix sort with four stable counting passes of 16 bits
    // each, so after the last pass the items are ordered by the whole 64-bit prefix.
    for (int shift = 0; shift < 64; shift += 16) {
        // The counts are shifted up by one slot, so after the running sum counts[d] holds the
        // first output position for digit d.
        std::vector<std::uint32_t> counts(65537, 0);
        for (const SortItem& item : items)
            ++counts[((item.prefix >> shift) & 0xFFFF) + 1];
        for (size_t i = 1; i < counts.size(); ++i)
            counts[i] += counts[i - 1];
        for (const SortItem& item : items)
            buffer[counts[(item.prefix >> shift) & 0xFFFF]++] = item;
        // The swap makes items hold this pass's output, which the next pass reads.
        items.swap(buffer);
    }
    // Keys that share their first eight bytes share a prefix (for example, "ab" and "ab\0"), so
    // each run of equal prefixes is sorted again by the full key, and then by the tie-breaker
    // where full keys are equal.
    for (auto run = items.begin(); run != items.end();) {
        const auto end = std::find_if(
            run, items.end(), [&](const SortItem& item) { return item.prefix != run->prefix; });
        if (end - run > 1) {
            std::sort(run, end, [&](const SortItem& a, const SortItem& b) {
                const int order = keyOf(a.entry).compare(keyOf(b.entry));
                return order != 0 ? order < 0 : tieLess(a.entry, b.entry);
            });
        }
        run = end;
    }
}

// The entries' sort keys of Turkish order, back to back.
struct SortKeys {
    std::string bytes;
    // starts begins at 0 and gains each key's end, so entry e's key lies between starts[e] and
    // starts[e + 1].
    std::vector<std::uint32_t> starts{0};

    std::string_view of(std::uint32_t entry) const
    {
        return std::string_view(bytes.data() + starts[entry], starts[entry + 1] - starts[entry]);
    }
};

} // namespace

// The arrays of an index that was built, on the heap.
struct HeadwordIndex::Built {
    std::vector<std::int64_t> rowids;
    std::u16string text;
    // Like the sort keys, the text starts begin at 0 and gain one end per entry. foldedStarts
    // instead takes each start as it goes, plus one final end pushed after the loop.
    std::vector<std::uint32_t> textStarts{0};
    // Each folded headword is followed by a zero byte, which separates neighbouring entries for
    // the infix scan.
    std::string folded;
    std::vector<std::uint32_t> foldedStarts;
    // entryOfRank and rankOfEntry are inverse permutations of the entries.
    std::vector<std::uint32_t> entryOfRank;
    std::vector<std::uint32_t> rankOfEntry;
    // byFolded lists ranks, not entries, in the order of their folded text.
    std::vector<std::uint32_t> byFolded;

    // One pass over the table (through an index on the headword where the file has one): the
    // text, its folded form and its sort key.
    void readTable(SqliteDb& db, const QString& table, SortKeys& keys, const RowFilter* keep);
    // Ranks: Turkish order, equal headwords by row id.
    void rank(const SortKeys& keys);
    // Folded-text order, for prefix searches.
    void orderByFolded(const HeadwordIndex& index);
    bool rowidLess(std::uint32_t a, std::uint32_t b) const { return rowids[a] < rowids[b]; }
};

namespace {

// The collator of Turkish order; its absence (a missing ICU data file) is the engine's error.
const TurkishCollator& turkishCollator()
{
    try {
        // If construction throws, the static stays uninitialized and the next call tries again.
        // Each time, the error is raised as an EngineError.
        static const TurkishCollator collator;
        return collator;
    } catch (const std::runtime_error& error) {
        throw EngineError(QString::fromUtf8(error.what()));
    }
}

} // namespace

void HeadwordIndex::Built::readTable(SqliteDb& db, const QString& table, SortKeys& keys,
                                     const RowFilter* keep)
{
    const TurkishCollator& collator = turkishCollator();
    std::u16string utf16;
    SqliteStatement select =
        db.prepare(QStringLiteral("SELECT rowid, f_kelime FROM %1").arg(quoteIdentifier(table)));
    while (select.step()) {
        const std::string_view utf8 = select.utf8(1);
        // Rejected rows are skipped before anything is appended, so entry numbers count kept rows
        // only and every array stays aligned.
        if (keep && !(*keep)(select.integer(0), utf8))
            continue;
        foldedStarts.push_back(std::uint32_t(folded.size()));
        TurkishFolding::appendFolded(utf8, folded, TurkishFolding::Rule::Like);
        folded.push_back('\0');
        rowids.push_back(select.integer(0));
        utf16.clear();
        Utf8::appendUtf16(utf8, utf16);
        text.append(utf16);
        textStarts.push_back(std::uint32_t(text.size()));
        collator.appendSortKey(utf16, keys.bytes);
        keys.starts.push_back(std::uint32_t(keys.bytes.size()));
    }
    foldedStarts.push_back(std::uint32_t(folded.size()));
}

void HeadwordIndex::Built::rank(const SortKeys& keys)
{
    const auto count = std::uint32_t(rowids.size());
    std::vector<SortItem> items(count);
    for (std::uint32_t entry = 0; entry < count; ++entry)
        items[entry] = {prefixOf(keys.of(entry)), entry};
    // Equal headwords keep a fixed order by rowid, so ranks come out the same on every build.
    sortItems(
        items, [&keys](std::uint32_t entry) { return keys.of(entry); },
        [this](std::uint32_t a, std::uint32_t b) { return rowidLess(a, b); });
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        entryOfRank[rank] = items[rank].entry;
        rankOfEntry[items[rank].entry] = rank;
    }
}

void HeadwordIndex::Built::orderByFolded(const HeadwordIndex& index)
{
    const auto count = std::uint32_t(rowids.size());
    const auto foldedOf = [&index](std::uint32_t entry) {
        return index.foldedEntry(entry);
    };
    std::vector<SortItem> items(count);
    for (std::uint32_t entry = 0; entry < count; ++entry)
        items[entry] = {prefixOf(foldedOf(entry)), entry};
    sortItems(items, foldedOf,
              [this](std::uint32_t a, std::uint32_t b) { return rowidLess(a, b); });
    // Items hold entries, and each one is stored as its rank, so that prefix search yields ranks
    // directly.
    for (std::uint32_t i = 0; i < count; ++i)
        byFolded[i] = rankOfEntry[items[i].entry];
}

HeadwordIndex HeadwordIndex::build(SqliteDb& db, const QString& table)
{
    return build(db, table, nullptr);
}

HeadwordIndex HeadwordIndex::build(SqliteDb& db, const QString& table, const RowFilter& keep)
{
    auto built = std::make_shared<Built>();
    SortKeys keys;
    // An empty filter counts as no filter.
    built->readTable(db, table, keys, keep ? &keep : nullptr);
    const auto count = std::uint32_t(built->rowids.size());
    // The rank and folded-order arrays are sized here, before the index is given its arrays.
    // Ranking and folded ordering then fill them.
    built->entryOfRank.resize(count);
    built->rankOfEntry.resize(count);
    built->byFolded.resize(count);

    HeadwordIndex index;
    index.m_rowids = built->rowids;
    index.m_text = built->text;
    index.m_textStarts = built->textStarts;
    index.m_folded = built->folded;
    index.m_foldedStarts = built->foldedStarts;
    index.m_entryOfRank = built->entryOfRank;
    index.m_rankOfEntry = built->rankOfEntry;
    index.m_byFolded = built->byFolded;

    built->rank(keys);
    // orderByFolded reads folded forms through index, so the index's folded text and starts must
    // be set before this call.
    built->orderByFolded(index);
    index.m_storage = std::move(built);
    return index;
}

std::string_view HeadwordIndex::foldedEntry(std::uint32_t entry) const
{
    const auto [begin, end] = DerivedFile::pieceOf(m_foldedStarts, entry, m_folded.size());
    // Without the zero byte that ends it.
    return m_folded.substr(begin, end > begin ? end - begin - 1 : 0);
}

std::u16string_view HeadwordIndex::text(std::uint32_t rank) const
{
    const auto [begin, end] = DerivedFile::pieceOf(m_textStarts, entryOf(rank), m_text.size());
    return m_text.substr(begin, end - begin);
}

QString HeadwordIndex::headword(std::uint32_t rank) const
{
    const std::u16string_view headword = text(rank);
    // char16_t and QChar share the same 16-bit layout, so the text is read as it stands.
    return QString(reinterpret_cast<const QChar*>(headword.data()), qsizetype(headword.size()));
}

std::pair<const std::uint32_t*, const std::uint32_t*>
HeadwordIndex::withPrefix(std::string_view prefix) const
{
    // lower_bound finds the first rank whose folded form is not below the prefix. upper_bound
    // finds the first whose folded form, cut to the prefix's length, is above it. Everything in
    // between starts with the prefix.
    const auto begin = std::lower_bound(
        m_byFolded.begin(), m_byFolded.end(), prefix,
        [this](std::uint32_t rank, std::string_view p) { return folded(within(rank)) < p; });
    const auto end = std::upper_bound(begin, m_byFolded.end(), prefix,
                                      [this](std::string_view p, std::uint32_t rank) {
                                          return p < folded(within(rank)).substr(0, p.size());
                                      });
    return {m_byFolded.data() + (begin - m_byFolded.begin()),
            m_byFolded.data() + (end - m_byFolded.begin())};
}

std::vector<std::uint32_t> HeadwordIndex::matches(const LikePattern& pattern, Slice slice) const
{
    // The slice is clamped to the entries, and its first entry to its end. For example, with 3
    // entries, a slice from 5 to 9 becomes 3 to 3, which is empty.
    slice.end = std::min(slice.end, size());
    slice.first = std::min(slice.first, slice.end);
    const bool whole = slice.first == 0 && slice.end == size();
    const auto inSlice = [&](std::uint32_t entry) {
        return entry >= slice.first && entry < slice.end;
    };
    std::vector<std::uint32_t> ranks;
    switch (pattern.kind) {
    case LikePattern::Kind::Nothing:
        return ranks;
    case LikePattern::Kind::Everything:
        // Over the whole table every rank matches, and the ranks are written out in order with no
        // lookups.
        if (whole) {
            ranks.resize(size());
            for (std::uint32_t rank = 0; rank < size(); ++rank)
                ranks[rank] = rank;
            return ranks;
        }
        for (std::uint32_t entry = slice.first; entry < slice.end; ++entry)
            ranks.push_back(rankOfEntry(entry));
        break;
    case LikePattern::Kind::Prefix: {
        const auto [begin, end] = withPrefix(pattern.literal);
        for (const std::uint32_t* rank = begin; rank != end; ++rank) {
            // A prefix hit counts only if its entry falls inside the slice, unless the slice is
            // the whole table.
            if (whole || inSlice(entryOf(within(*rank))))
                ranks.push_back(within(*rank));
        }
        break;
    }
    case LikePattern::Kind::Infix:
        addContaining(pattern.literal, slice, ranks);
        break;
    case LikePattern::Kind::General:
        // A general pattern is tested entry by entry against the folded form, without its zero
        // byte.
        for (std::uint32_t entry = slice.first; entry < slice.end; ++entry) {
            if (pattern.matches(foldedEntry(entry)))
                ranks.push_back(rankOfEntry(entry));
        }
        break;
    }
    // Every case yields ranks in whatever order it found them, so the result is sorted by rank
    // here.
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

// One scan of the slice's folded headwords; a hit is mapped to its entry, and the scan goes on
// after that entry.
void HeadwordIndex::addContaining(const std::string& needle, Slice slice,
                                  std::vector<std::uint32_t>& ranks) const
{
    const char* data = m_folded.data();
    const auto offsetOf = [&](std::uint32_t entry) {
        // Any entry at or past the end maps to the end of the folded text, and a start beyond the
        // text is clamped to it. The scan therefore never leaves the buffer.
        return entry < size() ? std::min<std::size_t>(m_foldedStarts[entry], m_folded.size())
                              : m_folded.size();
    };
    // The scan stops at the start of the slice's end entry, so no hit can fall outside the slice.
    const char* end = data + offsetOf(slice.end);
    const char* at = data + std::min(offsetOf(slice.first), offsetOf(slice.end));
    while (at < end) {
        const void* hit = memmem(at, size_t(end - at), needle.data(), needle.size());
        if (!hit)
            break;
        const auto offset = std::uint32_t(static_cast<const char*>(hit) - data);
        // The first start above the offset ends the entry that holds the hit. For example, with
        // starts 0, 4, 9 and a hit at 6, next points at 9 and the entry is 1.
        const auto next = std::upper_bound(m_foldedStarts.begin(), m_foldedStarts.end(), offset);
        // Only a table of starts damaged in its file has no entry here, or one that ends
        // before the hit.
        if (next == m_foldedStarts.begin() || next == m_foldedStarts.end() || *next <= offset)
            break;
        ranks.push_back(rankOfEntry(std::uint32_t(next - m_foldedStarts.begin() - 1)));
        // Resuming at the next entry's start reports each entry once, however many hits it holds.
        at = data + std::min<std::size_t>(*next, m_folded.size());
    }
}

std::int64_t HeadwordIndex::rankOf(std::int64_t rowid) const
{
    // The rowid table is built on the first call, recognised by its size differing from the entry
    // count, and sorted by rowid for binary search.
    if (m_byRowid.size() != size()) {
        m_byRowid.resize(size());
        for (std::uint32_t entry = 0; entry < size(); ++entry)
            m_byRowid[entry] = {m_rowids[entry], rankOfEntry(entry)};
        std::sort(m_byRowid.begin(), m_byRowid.end());
    }
    // Pairing the rowid with rank 0 lands on the first pair with that rowid. A rowid that is not
    // in the index gives -1.
    const auto found = std::lower_bound(m_byRowid.begin(), m_byRowid.end(),
                                        std::make_pair(rowid, std::uint32_t(0)));
    if (found == m_byRowid.end() || found->first != rowid)
        return -1;
    return found->second;
}
