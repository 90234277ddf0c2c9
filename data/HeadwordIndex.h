#pragma once

#include "data/DerivedFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LikePattern;
class SqliteDb;

// The headwords of one table, held in memory for searching. Each row has a rank, its place in
// Turkish alphabetical order (equal headwords by row id); the index keeps the text of every row
// and its folding by the LIKE's rule. Derived data only: it is built from the file and thrown away
// when the file changes. It is held either on the heap, as built, or in a mapped file of derived
// data that it was written to. What a mapped file's arrays hold is not checked when it is read,
// and the file may change under the mapping: every number read from the arrays is kept within
// them where it is used, so that a damaged or forged index gives wrong rows (until it is derived
// anew), never a read outside its arrays.
class HeadwordIndex {
public:
    static HeadwordIndex build(SqliteDb& db, const QString& table);
    // Which rows an index of some of a table's rows holds, by row id and headword as stored
    // (UTF-8).
    using RowFilter = std::function<bool(std::int64_t rowid, std::string_view headword)>;
    // An index of the rows that the filter keeps alone, from one pass over the table's headwords:
    // what a search that does not wait for the whole index reads.
    static HeadwordIndex build(SqliteDb& db, const QString& table, const RowFilter& keep);
    // The index that sections() of an index wrote into the file; nothing when the sections are
    // missing or their sizes do not fit together.
    static std::optional<HeadwordIndex> read(std::shared_ptr<const DerivedFile> file);
    // Its arrays as sections of a file of derived data, valid as long as the index.
    std::vector<DerivedFile::Section> sections() const;

    std::uint32_t size() const { return std::uint32_t(m_rowids.size()); }
    std::int64_t rowid(std::uint32_t rank) const { return m_rowids[entryOf(rank)]; }
    QString headword(std::uint32_t rank) const;
    std::u16string_view text(std::uint32_t rank) const;
    std::string_view folded(std::uint32_t rank) const { return foldedEntry(entryOf(rank)); }

    // A run of entries, in the order they were read from the file: a slice of the index that one
    // thread searches while others search the rest.
    struct Slice {
        std::uint32_t first;
        std::uint32_t end;
    };
    // The ranks, ascending, whose folded headword matches the pattern: of every entry, or of the
    // entries of a slice.
    std::vector<std::uint32_t> matches(const LikePattern& pattern) const
    {
        return matches(pattern, {0, size()});
    }
    std::vector<std::uint32_t> matches(const LikePattern& pattern, Slice slice) const;
    // The ranks, in folded-text order, whose folded headword begins with a folded prefix. Read as
    // they are from the array: those of an index damaged in its file may be past size().
    std::pair<const std::uint32_t*, const std::uint32_t*>
    withPrefix(std::string_view foldedPrefix) const;
    // The rank of a row, or -1 when the row is not in the index.
    std::int64_t rankOf(std::int64_t rowid) const;

    // When the index is held in a mapped file: gives the pages that searches have read back to
    // the system's file cache, so that a search's reading does not stay in the process's memory.
    // They are mapped again when next read.
    void releasePages() const;
    // Whether the file that holds the index was found cut short: the index is to be derived anew.
    bool isDamaged() const;

private:
    struct Built;

    // A rank or an entry as read from the arrays, kept within them.
    std::uint32_t within(std::uint32_t number) const { return number < size() ? number : 0; }
    std::uint32_t entryOf(std::uint32_t rank) const { return within(m_entryOfRank[rank]); }
    std::uint32_t rankOfEntry(std::uint32_t entry) const { return within(m_rankOfEntry[entry]); }
    std::string_view foldedEntry(std::uint32_t entry) const;
    void addContaining(const std::string& needle, Slice slice,
                       std::vector<std::uint32_t>& ranks) const;
    bool fitsTogether() const;

    // What holds the arrays below: the built arrays or the mapped file.
    std::shared_ptr<const void> m_storage;
    // The mapped file, when the arrays are in one.
    const DerivedFile* m_file = nullptr;
    // Entries in the order they were read from the file.
    std::span<const std::int64_t> m_rowids;
    std::u16string_view m_text;
    std::span<const std::uint32_t> m_textStarts;
    // Folded headwords back to back, each followed by a zero byte.
    std::string_view m_folded;
    std::span<const std::uint32_t> m_foldedStarts;

    std::span<const std::uint32_t> m_entryOfRank;
    std::span<const std::uint32_t> m_rankOfEntry;
    // Ranks sorted by folded text, for prefix searches.
    std::span<const std::uint32_t> m_byFolded;
    // Row ids sorted with their ranks; made when first asked for.
    mutable std::vector<std::pair<std::int64_t, std::uint32_t>> m_byRowid;
};
