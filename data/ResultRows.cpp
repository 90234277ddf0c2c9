#include "data/ResultRows.h"

#include "data/DbConnection.h"
#include "data/DescriptionIndex.h"
#include "data/DescriptionMatcher.h"
#include "data/HeadwordIndex.h"
#include "data/LikePattern.h"
#include "data/QueryRequest.h"
#include "data/Sqlite.h"
#include "text/TurkishFolding.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace ResultRows {
namespace {

void addPattern(std::vector<LikePattern>& patterns, const QString& pattern)
{
    std::string folded = TurkishFolding::foldedUtf8(pattern, TurkishFolding::Rule::Like);
    const bool known = std::any_of(patterns.begin(), patterns.end(),
                                   [&](const LikePattern& p) { return p.folded == folded; });
    if (!known)
        patterns.push_back(LikePattern::fromFolded(std::move(folded)));
}

std::vector<std::uint32_t> unite(const std::vector<std::uint32_t>& a,
                                 const std::vector<std::uint32_t>& b)
{
    std::vector<std::uint32_t> both;
    both.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

// From the folded descriptions kept, or else one pass over the descriptions, which are read here
// in the order of the table and matched and folded on every core; their folded texts are kept.
std::vector<std::uint32_t> matchingDescriptions(SqliteDb& db, const HeadwordIndex& index,
                                                const QString& table,
                                                std::vector<LikePattern> patterns,
                                                const DescriptionText& descriptionText,
                                                std::shared_ptr<const DescriptionIndex>& kept)
{
    if (kept)
        return kept->matches(patterns);
    DescriptionMatcher matcher(std::move(patterns), descriptionText);
    matcher.keepFoldedTexts();
    SqliteStatement rows =
        db.prepare(QStringLiteral("SELECT rowid, f_aciklama FROM %1").arg(quoteIdentifier(table)));
    while (rows.step()) {
        const std::int64_t rank = index.rankOf(rows.integer(0));
        if (rank >= 0 && !rows.isNull(1))
            matcher.add(std::uint32_t(rank), rows.utf8(1));
    }
    std::vector<std::uint32_t> found = matcher.finish();
    kept = matcher.takeIndex();
    return found;
}

// Whether a stored headword matches a pattern by the LIKE's folding. A prefix whose length of the
// headword is ASCII is compared on that much of it alone: ASCII folds to ASCII byte for byte, and
// most headwords of a scan are told apart by their first letters.
bool headwordMatches(const LikePattern& pattern, std::string_view headword, std::string& folded)
{
    folded.clear();
    const std::size_t length = pattern.literal.size();
    if (pattern.kind == LikePattern::Kind::Prefix && headword.size() >= length &&
        std::all_of(headword.begin(), headword.begin() + std::ptrdiff_t(length),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        TurkishFolding::appendFolded(headword.substr(0, length), folded,
                                     TurkishFolding::Rule::Like);
        return folded == pattern.literal;
    }
    TurkishFolding::appendFolded(headword, folded, TurkishFolding::Rule::Like);
    return pattern.matches(folded);
}

// The row ids, ascending, of the rows whose description matches a pattern, from one pass over the
// descriptions that keeps nothing of them.
std::vector<std::int64_t> describedRows(SqliteDb& db, const QString& table,
                                        std::vector<LikePattern> patterns,
                                        const DescriptionText& descriptionText)
{
    DescriptionMatcher matcher(std::move(patterns), descriptionText);
    std::vector<std::int64_t> rowids;
    SqliteStatement rows =
        db.prepare(QStringLiteral("SELECT rowid, f_aciklama FROM %1").arg(quoteIdentifier(table)));
    while (rows.step()) {
        if (rows.isNull(1))
            continue;
        matcher.add(std::uint32_t(rowids.size()), rows.utf8(1));
        rowids.push_back(rows.integer(0));
    }
    std::vector<std::int64_t> found;
    for (const std::uint32_t row : matcher.finish())
        found.push_back(rowids[row]);
    std::sort(found.begin(), found.end());
    return found;
}

// A key that headwords are compared with by the Turkish folding, on an index that holds the
// LIKE's folding, which differs from the Turkish one in I alone: i there, ı here. A key without
// i or ı selects the same rows in both. Otherwise a headword whose Turkish folding begins with
// the key has a LIKE folding that begins with the key up to its first ı, followed by ı or i; each
// of those candidates is folded again to check it. Folding keeps the length of every character,
// so only as much of a headword as the key is long.
class TurkishKey {
public:
    TurkishKey(const HeadwordIndex& index, QStringView key, bool wholeKey)
        : m_index(index)
        , m_key(key)
        , m_wholeKey(wholeKey)
        , m_folded(TurkishFolding::foldedUtf8(key, TurkishFolding::Rule::Turkish))
    {
        const std::string dotless = "ı";
        const std::size_t firstDotless = m_folded.find(dotless);
        m_recheck = firstDotless != std::string::npos || m_folded.find('i') != std::string::npos;
        m_prefixes = {m_folded};
        if (firstDotless != std::string::npos) {
            const std::string stem = m_folded.substr(0, firstDotless);
            m_prefixes = {stem + dotless, stem + 'i'};
        }
    }

    // The folded prefixes of the index under which the candidates lie; no row is under two.
    const std::vector<std::string>& prefixes() const { return m_prefixes; }

    // Whether the headword of a candidate begins with the key (equals it when wholeKey).
    bool matches(std::uint32_t rank)
    {
        if (!m_recheck)
            return !m_wholeKey || m_index.folded(rank).size() == m_folded.size();
        const std::u16string_view text = m_index.text(rank);
        const auto keyLength = std::size_t(m_key.size());
        if (m_wholeKey ? text.size() != keyLength : text.size() < keyLength)
            return false;
        m_scratch.clear();
        TurkishFolding::appendFolded(text.substr(0, keyLength), m_scratch,
                                     TurkishFolding::Rule::Turkish);
        return m_scratch == m_folded;
    }

private:
    const HeadwordIndex& m_index;
    QStringView m_key;
    bool m_wholeKey;
    std::string m_folded;
    bool m_recheck = false;
    std::vector<std::string> m_prefixes;
    std::string m_scratch;
};

} // namespace

Patterns patternsOf(const QueryRequest& request)
{
    Patterns patterns;
    for (const QString& pattern : request.headwordPatterns)
        addPattern(patterns.headword, pattern);
    for (const QString& pattern : request.descriptionPatterns)
        addPattern(patterns.description, pattern);
    return patterns;
}

std::vector<std::uint32_t> matching(SqliteDb& db, const HeadwordIndex& index, const QString& table,
                                    const Patterns& patterns,
                                    const DescriptionText& descriptionText,
                                    std::shared_ptr<const DescriptionIndex>& descriptions)
{
    if (patterns.selectAll()) {
        std::vector<std::uint32_t> all(index.size());
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }
    std::vector<std::uint32_t> ranks;
    for (const LikePattern& pattern : patterns.headword)
        ranks = unite(ranks, index.matches(pattern));
    if (!patterns.description.empty())
        ranks = unite(ranks, matchingDescriptions(db, index, table, patterns.description,
                                                  descriptionText, descriptions));
    return ranks;
}

std::vector<std::uint32_t> matching(DbConnection& connection,
                                    const std::shared_ptr<const HeadwordIndex>& index,
                                    const QString& table, const Patterns& patterns)
{
    std::shared_ptr<const DescriptionIndex> descriptions;
    if (!patterns.description.empty())
        descriptions = connection.descriptionIndex(table, index);
    const bool kept = descriptions != nullptr;
    std::vector<std::uint32_t> ranks = matching(connection.database(), *index, table, patterns,
                                                connection.descriptionText(), descriptions);
    if (!kept && descriptions)
        connection.keepDescriptionIndex(table, index, std::move(descriptions));
    return ranks;
}

HeadwordIndex scanned(SqliteDb& db, const QString& table, const Patterns& patterns,
                      const DescriptionText& descriptionText)
{
    if (patterns.selectAll())
        return HeadwordIndex::build(db, table);
    std::vector<std::int64_t> described;
    if (!patterns.description.empty())
        described = describedRows(db, table, patterns.description, descriptionText);
    std::string folded;
    return HeadwordIndex::build(db, table, [&](std::int64_t rowid, std::string_view headword) {
        return std::any_of(
                   patterns.headword.begin(), patterns.headword.end(),
                   [&](const LikePattern& p) { return headwordMatches(p, headword, folded); }) ||
               std::binary_search(described.begin(), described.end(), rowid);
    });
}

void derive(DbConnection& connection, const QString& table, bool descriptions)
{
    const SqliteReadTransaction read(connection.database());
    const std::shared_ptr<const HeadwordIndex> index = connection.headwordIndex(table);
    if (!descriptions || index->size() == 0 || connection.descriptionIndex(table, index))
        return;
    Patterns every;
    every.description.push_back(LikePattern::fromFolded("%"));
    matching(connection, index, table, every);
}

std::vector<std::uint32_t> matchingHeadwords(const HeadwordIndex& index, const Patterns& patterns,
                                             std::uint32_t firstEntry, std::uint32_t endEntry)
{
    std::vector<std::uint32_t> ranks;
    for (const LikePattern& pattern : patterns.headword)
        ranks = unite(ranks, index.matches(pattern, {firstEntry, endEntry}));
    return ranks;
}

bool scansEveryRow(const QueryRequest& request)
{
    if (!request.descriptionPatterns.isEmpty())
        return true;
    return std::any_of(request.headwordPatterns.begin(), request.headwordPatterns.end(),
                       [](const QString& pattern) { return pattern.startsWith(u'%'); });
}

std::optional<std::size_t> firstWithHeadword(const HeadwordIndex& index,
                                             const std::vector<std::uint32_t>& ranks,
                                             QStringView key, bool wholeKey)
{
    TurkishKey turkishKey(index, key, wholeKey);
    const bool everyRow = ranks.size() == index.size();
    std::uint32_t best = index.size();
    for (const std::string& prefix : turkishKey.prefixes()) {
        const auto [begin, end] = index.withPrefix(prefix);
        for (const std::uint32_t* it = begin; it != end; ++it) {
            const std::uint32_t rank = *it;
            if (rank < best && (everyRow || std::binary_search(ranks.begin(), ranks.end(), rank)) &&
                turkishKey.matches(rank))
                best = rank;
        }
    }
    if (best == index.size())
        return std::nullopt;
    return std::size_t(std::lower_bound(ranks.begin(), ranks.end(), best) - ranks.begin());
}

std::size_t countWithHeadword(const HeadwordIndex& index, QStringView key)
{
    TurkishKey turkishKey(index, key, true);
    std::size_t count = 0;
    for (const std::string& prefix : turkishKey.prefixes()) {
        const auto [begin, end] = index.withPrefix(prefix);
        count += std::size_t(std::count_if(begin, end, [&](std::uint32_t rank) {
            return rank < index.size() && turkishKey.matches(rank);
        }));
    }
    return count;
}

} // namespace ResultRows
