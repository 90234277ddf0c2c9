#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LikePattern;
class SqliteDb;

// The headwords of one table, held in memory for searching. Each row has a rank, its place in
// Turkish alphabetical order (equal headwords by row id); the index keeps the text of every row
// and its folding by the LIKE's rule. Derived data only: it is built from the file and thrown away
// when the file changes.
class HeadwordIndex {
public:
    static HeadwordIndex build(SqliteDb& db, const QString& table);

    std::uint32_t size() const { return std::uint32_t(m_rowids.size()); }
    std::int64_t rowid(std::uint32_t rank) const { return m_rowids[m_entryOfRank[rank]]; }
    QString headword(std::uint32_t rank) const;
    std::u16string_view text(std::uint32_t rank) const;
    std::string_view folded(std::uint32_t rank) const { return foldedEntry(m_entryOfRank[rank]); }

    // The ranks, ascending, whose folded headword matches the pattern.
    std::vector<std::uint32_t> matches(const LikePattern& pattern) const;
    // The ranks, in folded-text order, whose folded headword begins with a folded prefix.
    std::pair<const std::uint32_t*, const std::uint32_t*>
    withPrefix(std::string_view foldedPrefix) const;
    // The rank of a row, or -1 when the row is not in the index.
    std::int64_t rankOf(std::int64_t rowid) const;

private:
    std::string_view foldedEntry(std::uint32_t entry) const;

    // Entries in the order they were read from the file.
    std::vector<std::int64_t> m_rowids;
    std::u16string m_text;
    std::vector<std::uint32_t> m_textStarts;
    // Folded headwords back to back, each followed by a zero byte.
    std::string m_folded;
    std::vector<std::uint32_t> m_foldedStarts;

    std::vector<std::uint32_t> m_entryOfRank;
    std::vector<std::uint32_t> m_rankOfEntry;
    // Ranks sorted by folded text, for prefix searches.
    std::vector<std::uint32_t> m_byFolded;
    // Row ids sorted with their ranks; made when first asked for.
    mutable std::vector<std::pair<std::int64_t, std::uint32_t>> m_byRowid;
};
