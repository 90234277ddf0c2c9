#include "data/DbQuery.h"

#include "data/DbConnection.h"
#include "data/DescriptionIndex.h"
#include "data/EngineError.h"
#include "data/HeadwordIndex.h"
#include "data/ParallelWork.h"
#include "data/ResultFields.h"
#include "data/ResultRows.h"
#include "data/TableShape.h"
#include "text/TurkishFolding.h"

#include <algorithm>
#include <exception>
#include <numeric>

namespace {

QString notAllowed()
{
    return QStringLiteral("Operation is not allowed when the object is closed.");
}

} // namespace

DbQuery::DbQuery(DbConnection* connection)
    : m_connection(connection)
{
}

DbQuery::~DbQuery() = default;

void DbQuery::open(const QueryRequest& request)
{
    close();
    if (!m_connection || !m_connection->isOpen())
        throw EngineError(QStringLiteral("Connection is not open."));
    m_connection->reopenIfReplaced();

    // The keys, and the first row that the search shows at once, are of one committed version.
    const SqliteReadTransaction read(m_connection->database());
    select(request);
    m_active = true;
    m_current = m_rows.empty() ? -1 : firstCurrent(request);
    currentRecord();
}

// Takes the keys of the rows that the request selects, in the version that the open read
// transaction sees, and prepares the reads of their rows; the result keeps what it held when any
// of it fails.
void DbQuery::select(const QueryRequest& request)
{
    SqliteDb& db = m_connection->database();
    const std::int64_t version = db.dataVersion();
    const bool several = request.tables.size() > 1;
    std::vector<Part> parts;
    for (const QString& table : request.tables) {
        const TableShape& shape = m_connection->tableShape(table);
        // A file made before a dictionary was added lacks its table.
        if (shape.missing && several)
            continue;
        if (shape.problem)
            throw EngineError(*shape.problem);
        // Without the index at hand, findRows scans the table.
        parts.push_back({table,
                         m_connection->searchesDerive() ? m_connection->headwordIndex(table)
                                                        : m_connection->headwordIndexAtHand(table),
                         {},
                         {}});
    }
    findRows(request, parts);
    for (Part& part : parts) {
        if (!part.ranks.empty() || !several)
            part.reader = RowReader(db, part.table, version);
        if (part.index->size() > 0)
            part.index->releasePages();
    }
    std::vector<ResultRow> rows = ordered(parts, request.order);
    m_selected = request;
    m_parts = std::move(parts);
    m_rows = std::move(rows);
    m_keysVersion = version;
    m_ascending = request.order == QueryRequest::Order::HeadwordAscending;
    m_record = Record();
}

// The ranks of each table's rows that the request selects, ascending. A table whose derived data
// is not at hand is scanned when the search does not wait for it; otherwise, descriptions whose
// folded texts are not kept yet are read from the file here, on this thread, and kept. Every
// other match is in memory.
void DbQuery::findRows(const QueryRequest& request, std::vector<Part>& parts) const
{
    const ResultRows::Patterns patterns = ResultRows::patternsOf(request);
    const bool readsDescriptions = !patterns.description.empty();
    std::vector<std::shared_ptr<const DescriptionIndex>> descriptions(parts.size());
    std::vector<std::size_t> inMemory;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if (part.index && readsDescriptions)
            descriptions[i] = m_connection->descriptionIndex(part.table, part.index);
        if (!m_connection->searchesDerive() &&
            (!part.index || (readsDescriptions && !descriptions[i]))) {
            scan(part, patterns);
            continue;
        }
        if (part.index->size() == 0)
            continue;
        if (readsDescriptions && !descriptions[i]) {
            part.ranks = ResultRows::matching(*m_connection, part.index, part.table, patterns);
            continue;
        }
        inMemory.push_back(i);
    }
    matchInMemory(request, patterns, inMemory, descriptions, parts);
}

// Matches the parts whose derived data is in memory, shared out over the cores when the search
// reads many rows.
void DbQuery::matchInMemory(const QueryRequest& request, const ResultRows::Patterns& patterns,
                            const std::vector<std::size_t>& inMemory,
                            std::vector<std::shared_ptr<const DescriptionIndex>>& descriptions,
                            std::vector<Part>& parts) const
{
    SqliteDb& db = m_connection->database();
    const DescriptionText& text = m_connection->descriptionText();
    const bool readsDescriptions = !patterns.description.empty();
    std::size_t scanned = 0;
    for (const std::size_t i : inMemory)
        scanned += parts[i].index->size();
    const bool worthThreads =
        scanned >= ParallelWork::WorthThreads && ResultRows::scansEveryRow(request);
    // A search of the headwords alone is also shared out within a large table, in slices.
    const std::uint32_t slices =
        worthThreads && !readsDescriptions ? ParallelWork::threadsFor(inMemory.size() * 4) : 1;
    struct Work {
        std::size_t part;
        std::uint32_t slice;
    };
    std::vector<Work> work;
    for (const std::size_t i : inMemory) {
        const bool sliced = slices > 1 && parts[i].index->size() >= ParallelWork::WorthThreads / 2;
        for (std::uint32_t slice = 0; slice < (sliced ? slices : 1); ++slice)
            work.push_back({i, sliced ? slice : UINT32_MAX});
    }
    std::vector<std::vector<std::uint32_t>> found(work.size());
    ParallelWork::forEach(work.size(), worthThreads, [&](std::size_t n) {
        const Part& part = parts[work[n].part];
        if (work[n].slice == UINT32_MAX) {
            found[n] = ResultRows::matching(db, *part.index, part.table, patterns, text,
                                            descriptions[work[n].part]);
            return;
        }
        const std::uint32_t size = part.index->size();
        found[n] = ResultRows::matchingHeadwords(
            *part.index, patterns, std::uint32_t(std::uint64_t(size) * work[n].slice / slices),
            std::uint32_t(std::uint64_t(size) * (work[n].slice + 1) / slices));
    });
    // The slices of a table hold other rows: their ranks are put together in order.
    for (std::size_t n = 0; n < work.size(); ++n) {
        std::vector<std::uint32_t>& ranks = parts[work[n].part].ranks;
        const auto middle = std::ptrdiff_t(ranks.size());
        ranks.insert(ranks.end(), found[n].begin(), found[n].end());
        std::inplace_merge(ranks.begin(), ranks.begin() + middle, ranks.end());
    }
}

// The rows of a table whose derived data is not at hand, from a scan of it: an index of them alone,
// every rank of which is in the result.
void DbQuery::scan(Part& part, const ResultRows::Patterns& patterns) const
{
    part.index = std::make_shared<const HeadwordIndex>(ResultRows::scanned(
        m_connection->database(), part.table, patterns, m_connection->descriptionText()));
    part.scanned = true;
    part.ranks.resize(part.index->size());
    std::iota(part.ranks.begin(), part.ranks.end(), 0u);
}

// The rows of the parts in the request's order.
std::vector<ResultRow> DbQuery::ordered(const std::vector<Part>& parts,
                                        QueryRequest::Order order) const
{
    std::vector<ResultRow> rows;
    if (order == QueryRequest::Order::None) {
        for (std::uint32_t part = 0; part < parts.size(); ++part) {
            std::vector<std::uint32_t> ranks = parts[part].ranks;
            const HeadwordIndex& index = *parts[part].index;
            std::sort(ranks.begin(), ranks.end(), [&index](std::uint32_t a, std::uint32_t b) {
                return index.rowid(a) < index.rowid(b);
            });
            for (const std::uint32_t rank : ranks)
                rows.push_back({part, rank});
        }
        return rows;
    }
    if (parts.size() == 1) {
        rows.reserve(parts.front().ranks.size());
        for (const std::uint32_t rank : parts.front().ranks)
            rows.push_back({0, rank});
    } else {
        std::vector<std::shared_ptr<const HeadwordIndex>> indexes;
        std::vector<const HeadwordIndex*> each;
        std::vector<const std::vector<std::uint32_t>*> ranks;
        bool scanned = false;
        for (const Part& part : parts) {
            indexes.push_back(part.index);
            each.push_back(part.index.get());
            ranks.push_back(&part.ranks);
            scanned = scanned || part.scanned;
        }
        // The order of the tables' indexes is kept for the next search; that of a scan's rows is
        // for this one alone.
        rows = scanned ? MergedOrder(each).rowsOf(ranks)
                       : m_connection->mergedOrder(indexes)->rowsOf(ranks);
    }
    if (order == QueryRequest::Order::HeadwordDescending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// What a move does first, inside its read transaction: when another program has committed since
// the keys were taken, selects the rows again in the version that the transaction sees, with the
// current row still current where it is in the new result (otherwise the row at its place, or the
// first row when there was none). Returns whether it did, and where the row at `target` of the old
// result is in the new one; `target` when nothing changed.
std::optional<int> DbQuery::followFile(int target)
{
    if (m_connection->database().dataVersion() == m_keysVersion)
        return std::nullopt;
    const std::optional<Place> current = placeAt(m_current);
    const std::optional<Place> targetPlace = placeAt(target);
    select(m_selected);
    m_current = current ? indexOf(current, m_current) : (m_rows.empty() ? -1 : 0);
    return indexOf(targetPlace, target);
}

std::optional<DbQuery::Place> DbQuery::placeAt(int index) const
{
    if (index < 0 || index >= recordCount())
        return std::nullopt;
    const Part& part = partAt(index);
    const std::uint32_t rank = rankAt(index);
    return Place{part.table, part.index->rowid(rank), std::u16string(part.index->text(rank))};
}

// The index of a row of an earlier result in this one: the same entry (its key with its
// headword), or else the first row with its headword; otherwise `index`, within the result.
int DbQuery::indexOf(const std::optional<Place>& place, int index) const
{
    if (!place)
        return index;
    int sameHeadword = -1;
    for (int i = 0; i < recordCount(); ++i) {
        const Part& part = partAt(i);
        const std::uint32_t rank = rankAt(i);
        if (part.index->text(rank) != place->headword)
            continue;
        if (part.index->rowid(rank) == place->rowid && part.table == place->table)
            return i;
        if (sameHeadword < 0)
            sameHeadword = i;
    }
    if (sameHeadword >= 0)
        return sameHeadword;
    return recordCount() == 0 ? -1 : std::clamp(index, 0, recordCount() - 1);
}

std::int64_t DbQuery::rowidAt(int index) const
{
    return partAt(index).index->rowid(rankAt(index));
}

ResultRecord DbQuery::readRow(int index) const
{
    return partAt(index).reader.read(rowidAt(index));
}

void DbQuery::close()
{
    m_active = false;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_parts.clear();
    m_keysVersion = -1;
    m_record = Record();
    m_current = -1;
}

void DbQuery::requireActive() const
{
    if (!isActive())
        throw EngineError(notAllowed());
}

int DbQuery::requireField(const QString& column) const
{
    const int index = ResultFields::indexOf(column);
    if (index < 0)
        throw EngineError(QStringLiteral("Field '%1' not found").arg(column));
    return index;
}

QString DbQuery::headword(int index) const
{
    return partAt(index).index->headword(rankAt(index));
}

const QString& DbQuery::table(int index) const
{
    return partAt(index).table;
}

const DbQuery::Record& DbQuery::currentRecord() const
{
    static const Record blank;
    if (m_current < 0 || m_current >= recordCount())
        return blank;
    const std::int64_t rowid = rowidAt(m_current);
    if (m_record.state == RowState::None || m_record.rowid != rowid ||
        m_recordPart != m_rows[size_t(m_current)].part)
        m_record = readRow(m_current);
    m_recordPart = m_rows[size_t(m_current)].part;
    return m_record;
}

QString DbQuery::fieldText(const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (field == ResultFields::Resim)
        return QString::fromUtf8(currentRecord().bytes);
    return currentRecord().text[field];
}

QVariant DbQuery::fieldValue(const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    const Record& record = currentRecord();
    if (record.isNull[field])
        return {};
    if (field == ResultFields::Resim)
        return record.bytes;
    if (record.blob[field])
        return *record.blob[field];
    return record.text[field];
}

RowState DbQuery::currentState() const
{
    return isActive() ? currentRecord().state : RowState::None;
}

QueryMove DbQuery::moveBy(int distance)
{
    requireActive();
    const SqliteReadTransaction read(m_connection->database());
    const bool reselected = followFile().has_value();
    return moveWithin(m_current + distance, reselected);
}

QueryMove DbQuery::moveTo(int index)
{
    requireActive();
    const SqliteReadTransaction read(m_connection->database());
    const std::optional<int> followed = followFile(index);
    return moveWithin(followed.value_or(index), followed.has_value());
}

// The second half of a move, inside its read transaction: stops at either end and reads the row
// that it makes current.
QueryMove DbQuery::moveWithin(int target, bool reselected)
{
    QueryMove move;
    move.reselected = reselected;
    if (m_rows.empty())
        return move;
    const int reached = std::clamp(target, 0, recordCount() - 1);
    move.moved = reached - m_current;
    m_current = reached;
    try {
        currentRecord();
    } catch (const EngineError& error) {
        move.failure = error.message();
    }
    return move;
}

QueryMove DbQuery::locate(const QString& column, const QStringList& keys, bool partialKey)
{
    QueryMove move;
    move.found = false;
    try {
        requireActive();
        const int field = requireField(column);
        const SqliteReadTransaction read(m_connection->database());
        move.reselected = followFile().has_value();
        int found = -1;
        for (const QString& key : keys) {
            const int row = firstMatch(field, key, !partialKey || key.isEmpty());
            if (row >= 0 && (found < 0 || row < found))
                found = row;
        }
        if (found < 0)
            return move;
        move.moved = found - m_current;
        move.found = true;
        m_current = found;
        currentRecord();
    } catch (const std::exception&) {
        // A row found is current, whether or not it could be read.
    }
    return move;
}

int DbQuery::firstCurrent(const QueryRequest& request) const
{
    if (request.currentHeadword.isEmpty())
        return 0;
    return std::max(0, firstMatch(ResultFields::Kelime, request.currentHeadword, true));
}

int DbQuery::firstMatch(int field, const QString& key, bool wholeKey) const
{
    if (field == ResultFields::Kelime && m_ascending)
        return firstHeadword(key, wholeKey);
    // The Turkish pairs of I, not the LIKE's rule: the alphabet's "ı" and "i" are two letters.
    const std::string foldedKey = TurkishFolding::foldedUtf8(key, TurkishFolding::Rule::Turkish);
    for (int i = 0; i < recordCount(); ++i) {
        const QString value = field == ResultFields::Kelime ? headword(i) : readRow(i).text[field];
        const std::string folded = TurkishFolding::foldedUtf8(value, TurkishFolding::Rule::Turkish);
        if (wholeKey ? folded == foldedKey : folded.starts_with(foldedKey))
            return i;
    }
    return -1;
}

// Each table's first match is found from its index; of those, the result's order puts first the
// one that comes first in it.
int DbQuery::firstHeadword(const QString& key, bool wholeKey) const
{
    if (m_parts.size() == 1) {
        const Part& part = m_parts.front();
        const auto position = ResultRows::firstWithHeadword(*part.index, part.ranks, key, wholeKey);
        return position ? int(*position) : -1;
    }
    std::vector<std::optional<std::uint32_t>> firstRank(m_parts.size());
    bool any = false;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        if (const auto position =
                ResultRows::firstWithHeadword(*part.index, part.ranks, key, wholeKey)) {
            firstRank[i] = part.ranks[*position];
            any = true;
        }
    }
    if (!any)
        return -1;
    for (int i = 0; i < recordCount(); ++i) {
        const ResultRow& row = m_rows[size_t(i)];
        if (firstRank[row.part] == row.rank)
            return i;
    }
    return -1;
}
