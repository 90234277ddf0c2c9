#include "HeadwordIndex.h"

#include "LikePattern.h"
#include "Sqlite.h"
#include "TurkishCollator.h"
#include "TurkishFolding.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

struct Row {
    std::int64_t rowid;
    std::uint32_t keyStart;
    std::uint32_t keyEnd;
    std::uint32_t textStart;
    std::uint32_t textEnd;
};

} // namespace

HeadwordIndex HeadwordIndex::build(SqliteDb& db, const QString& table)
{
    // One pass over the table: text, sort key per row.
    static const TurkishCollator collator;
    std::vector<Row> rows;
    std::u16string text;
    QByteArray keys;
    SqliteStatement select =
        db.prepare(QStringLiteral("SELECT rowid, f_kelime FROM %1 ORDER BY rowid")
                       .arg(quoteIdentifier(table)));
    while (select.step()) {
        const QString headword = select.text(1);
        Row row{select.integer(0), std::uint32_t(keys.size()), 0, std::uint32_t(text.size()), 0};
        collator.appendSortKey(headword, keys);
        text.append(reinterpret_cast<const char16_t*>(headword.utf16()), size_t(headword.size()));
        row.keyEnd = std::uint32_t(keys.size());
        row.textEnd = std::uint32_t(text.size());
        rows.push_back(row);
    }

    // Turkish order; rows are read by row id, so a stable sort keeps equal headwords by id.
    const char* keyData = keys.constData();
    std::stable_sort(rows.begin(), rows.end(), [keyData](const Row& a, const Row& b) {
        const std::string_view ka(keyData + a.keyStart, a.keyEnd - a.keyStart);
        const std::string_view kb(keyData + b.keyStart, b.keyEnd - b.keyStart);
        return ka < kb;
    });

    HeadwordIndex index;
    const size_t count = rows.size();
    index.m_rowids.reserve(count);
    index.m_text.reserve(text.size());
    index.m_textEnds.reserve(count);
    index.m_folded.reserve(text.size() + count * 2);
    index.m_foldedStarts.reserve(count + 1);
    for (const Row& row : rows) {
        index.m_rowids.push_back(row.rowid);
        const std::u16string_view headword(text.data() + row.textStart,
                                           row.textEnd - row.textStart);
        index.m_text.append(headword);
        index.m_textEnds.push_back(std::uint32_t(index.m_text.size()));
        index.m_foldedStarts.push_back(std::uint32_t(index.m_folded.size()));
        const QString utf16 = QString::fromRawData(reinterpret_cast<const QChar*>(headword.data()),
                                                   qsizetype(headword.size()));
        const QByteArray utf8 = utf16.toUtf8();
        TurkishFolding::appendFolded(std::string_view(utf8.constData(), size_t(utf8.size())),
                                     index.m_folded);
        index.m_folded.push_back('\0');
    }
    index.m_foldedStarts.push_back(std::uint32_t(index.m_folded.size()));

    index.m_byFolded.resize(count);
    std::iota(index.m_byFolded.begin(), index.m_byFolded.end(), 0u);
    std::sort(
        index.m_byFolded.begin(), index.m_byFolded.end(),
        [&index](std::uint32_t a, std::uint32_t b) { return index.folded(a) < index.folded(b); });

    index.m_byRowid.reserve(count);
    for (std::uint32_t rank = 0; rank < count; ++rank)
        index.m_byRowid.emplace_back(index.m_rowids[rank], rank);
    std::sort(index.m_byRowid.begin(), index.m_byRowid.end());
    return index;
}

QString HeadwordIndex::headword(std::uint32_t rank) const
{
    const std::uint32_t start = rank == 0 ? 0 : m_textEnds[rank - 1];
    return QString(reinterpret_cast<const QChar*>(m_text.data() + start),
                   qsizetype(m_textEnds[rank] - start));
}

std::string_view HeadwordIndex::folded(std::uint32_t rank) const
{
    const std::uint32_t start = m_foldedStarts[rank];
    return std::string_view(m_folded.data() + start, m_foldedStarts[rank + 1] - start - 1);
}

std::pair<const std::uint32_t*, const std::uint32_t*>
HeadwordIndex::withPrefix(std::string_view prefix) const
{
    const auto begin = std::lower_bound(
        m_byFolded.begin(), m_byFolded.end(), prefix,
        [this](std::uint32_t rank, std::string_view p) { return folded(rank) < p; });
    const auto end = std::upper_bound(begin, m_byFolded.end(), prefix,
                                      [this](std::string_view p, std::uint32_t rank) {
                                          return p < folded(rank).substr(0, p.size());
                                      });
    return {m_byFolded.data() + (begin - m_byFolded.begin()),
            m_byFolded.data() + (end - m_byFolded.begin())};
}

std::vector<std::uint32_t> HeadwordIndex::matches(const LikePattern& pattern) const
{
    std::vector<std::uint32_t> ranks;
    switch (pattern.kind) {
    case LikePattern::Kind::Everything:
        ranks.resize(size());
        std::iota(ranks.begin(), ranks.end(), 0u);
        break;
    case LikePattern::Kind::Prefix: {
        const auto [begin, end] = withPrefix(pattern.literal);
        ranks.assign(begin, end);
        std::sort(ranks.begin(), ranks.end());
        break;
    }
    case LikePattern::Kind::Infix: {
        // One scan of all folded headwords; a hit is mapped to its headword, and the scan goes
        // on after that headword.
        const std::string& needle = pattern.literal;
        const char* data = m_folded.data();
        const char* end = data + m_folded.size();
        const char* at = data;
        while (at < end) {
            const void* hit = memmem(at, size_t(end - at), needle.data(), needle.size());
            if (!hit)
                break;
            const auto offset = std::uint32_t(static_cast<const char*>(hit) - data);
            const auto next =
                std::upper_bound(m_foldedStarts.begin(), m_foldedStarts.end(), offset);
            const auto rank = std::uint32_t(next - m_foldedStarts.begin() - 1);
            ranks.push_back(rank);
            at = data + *next;
        }
        break;
    }
    case LikePattern::Kind::General:
        for (std::uint32_t rank = 0; rank < size(); ++rank) {
            if (pattern.matches(folded(rank)))
                ranks.push_back(rank);
        }
        break;
    }
    return ranks;
}

std::int64_t HeadwordIndex::rankOf(std::int64_t rowid) const
{
    const auto found = std::lower_bound(m_byRowid.begin(), m_byRowid.end(),
                                        std::make_pair(rowid, std::uint32_t(0)));
    if (found == m_byRowid.end() || found->first != rowid)
        return -1;
    return found->second;
}
