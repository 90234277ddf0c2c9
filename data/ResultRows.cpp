#include "data/ResultRows.h"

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
    // The index holds the LIKE's folding, which differs from the Turkish one in I alone: i there,
    // ı here. A key without i or ı selects the same rows in both. Otherwise a headword whose
    // Turkish folding begins with the key has a LIKE folding that begins with the key up to its
    // first ı, followed by ı or i; each of those candidates is folded again to check it. Folding
    // keeps the length of every character, so only as much of a headword as the key is long.
    const std::string turkishKey = TurkishFolding::foldedUtf8(key, TurkishFolding::Rule::Turkish);
    const std::string dotless = "ı";
    const std::size_t firstDotless = turkishKey.find(dotless);
    const bool recheck =
        firstDotless != std::string::npos || turkishKey.find('i') != std::string::npos;
    std::vector<std::string> prefixes{turkishKey};
    if (firstDotless != std::string::npos) {
        const std::string stem = turkishKey.substr(0, firstDotless);
        prefixes = {stem + dotless, stem + 'i'};
    }
    std::string folded;
    const auto beginsWithKey = [&](std::uint32_t rank) {
        if (!recheck)
            return !wholeKey || index.folded(rank).size() == turkishKey.size();
        const std::u16string_view text = index.text(rank);
        const auto keyLength = std::size_t(key.size());
        if (wholeKey ? text.size() != keyLength : text.size() < keyLength)
            return false;
        folded.clear();
        TurkishFolding::appendFolded(text.substr(0, keyLength), folded,
                                     TurkishFolding::Rule::Turkish);
        return folded == turkishKey;
    };

    const bool everyRow = ranks.size() == index.size();
    std::uint32_t best = index.size();
    for (const std::string& prefix : prefixes) {
        const auto [begin, end] = index.withPrefix(prefix);
        for (const std::uint32_t* it = begin; it != end; ++it) {
            const std::uint32_t rank = *it;
            if (rank < best && (everyRow || std::binary_search(ranks.begin(), ranks.end(), rank)) &&
                beginsWithKey(rank))
                best = rank;
        }
    }
    if (best == index.size())
        return std::nullopt;
    return std::size_t(std::lower_bound(ranks.begin(), ranks.end(), best) - ranks.begin());
}

} // namespace ResultRows
