#include "data/DbQuery.h"

#include "data/DbConnection.h"
#include "data/DbDataSource.h"
#include "data/DescriptionIndex.h"
#include "data/EngineError.h"
#include "data/HeadwordIndex.h"
#include "data/ResultFields.h"
#include "data/ResultRows.h"
#include "data/Schema.h"
#include "text/TurkishFolding.h"

#include <algorithm>
#include <exception>

namespace {

QString notAllowed()
{
    return QStringLiteral("Operation is not allowed when the object is closed.");
}

// Every field must exist with a type that can serve it.
void requireFields(const SqliteDb& db, const QString& table)
{
    SqliteStatement info =
        db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    QStringList names;
    QStringList types;
    while (info.step()) {
        names.append(info.text(1));
        types.append(info.text(2));
    }
    if (names.isEmpty())
        throw EngineError(QStringLiteral("no such table: %1").arg(table));
    for (const ResultField& field : ResultFields::all()) {
        const auto named = [&](const QString& name) {
            return name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0;
        };
        const qsizetype column = std::find_if(names.cbegin(), names.cend(), named) - names.cbegin();
        if (column == names.size())
            throw EngineError(QStringLiteral("Field '%1' not found").arg(field.label));
        const ResultFields::TypeCheck check =
            ResultFields::checkDeclaredType(field, types.at(column));
        if (!check.ok)
            throw EngineError(
                QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                    .arg(field.label, check.expected, check.actual));
    }
}

} // namespace

DbQuery::DbQuery(DbConnection* connection)
    : m_connection(connection)
{
}

DbQuery::~DbQuery()
{
    for (DbDataSource* source : std::vector<DbDataSource*>(m_sources))
        source->setDataSet(nullptr);
}

void DbQuery::attachDataSource(DbDataSource* source)
{
    m_sources.push_back(source);
}

void DbQuery::detachDataSource(DbDataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void DbQuery::forEachLink(const std::function<void(DataLink*)>& fn)
{
    for (DbDataSource* source : m_sources) {
        for (DataLink* link : source->links())
            fn(link);
    }
}

void DbQuery::notifyRowChanged(const RowChange& change)
{
    // A control that fails on the new row (an unreadable picture) does not keep the others and
    // the window's handler from showing it; the first error is raised once all have been told.
    std::exception_ptr failure;
    // The current row is read first, in the version of the move's read transaction, which the
    // controls then show whenever they ask for it.
    try {
        currentRecord();
    } catch (...) {
        failure = std::current_exception();
    }
    forEachLink([&](DataLink* link) {
        try {
            link->rowChanged(change);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    });
    if (m_afterScroll)
        m_afterScroll();
    if (failure)
        std::rethrow_exception(failure);
}

void DbQuery::open()
{
    if (isActive())
        return;
    if (!m_connection || !m_connection->isOpen())
        throw EngineError(QStringLiteral("Connection is not open."));
    m_connection->reopenIfReplaced();

    // The keys, and the rows that the search shows at once, are of one committed version.
    const SqliteReadTransaction read(m_connection->database());
    select(m_request);
    m_state = State::Browse;
    m_current = m_ranks.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_ranks.empty();
    m_windowTop = 0;
    m_modified = false;

    forEachLink([](DataLink* link) { link->activeChanged(true); });
    if (!m_ranks.empty())
        notifyRowChanged({RowChange::Reason::Opened, 0, true});
}

// Takes the keys of the rows that the request selects, in the version that the open read
// transaction sees, and prepares the reads of their rows; the result keeps what it held when any
// of it fails.
void DbQuery::select(const QueryRequest& request)
{
    SqliteDb& db = m_connection->database();
    requireFields(db, request.table);
    Schema::requireRowIds(db, request.table);
    const std::int64_t version = db.dataVersion();
    std::shared_ptr<const HeadwordIndex> index = m_connection->headwordIndex(request.table);
    std::vector<std::uint32_t> ranks = keysetOf(request, index);
    RowReader reader(db, request.table, version);

    m_selected = request;
    m_index = std::move(index);
    m_ranks = std::move(ranks);
    m_reader = std::move(reader);
    m_ascending = request.order == QueryRequest::Order::HeadwordAscending;
    m_record = Record();
}

// The ranks of the rows that the request selects, in the request's order.
std::vector<std::uint32_t>
DbQuery::keysetOf(const QueryRequest& request,
                  const std::shared_ptr<const HeadwordIndex>& index) const
{
    std::shared_ptr<const DescriptionIndex> descriptions;
    if (!request.descriptionPatterns.isEmpty())
        descriptions = m_connection->descriptionIndex(request.table, index);
    const bool kept = descriptions != nullptr;
    std::vector<std::uint32_t> ranks = ResultRows::matching(
        m_connection->database(), *index, request, m_connection->descriptionText(), descriptions);
    if (!kept && descriptions)
        m_connection->keepDescriptionIndex(request.table, index, std::move(descriptions));
    switch (request.order) {
    case QueryRequest::Order::HeadwordAscending:
        break;
    case QueryRequest::Order::HeadwordDescending:
        std::reverse(ranks.begin(), ranks.end());
        break;
    case QueryRequest::Order::None:
        std::sort(ranks.begin(), ranks.end(), [&index](std::uint32_t a, std::uint32_t b) {
            return index->rowid(a) < index->rowid(b);
        });
        break;
    }
    index->releasePages();
    return ranks;
}

// What a move does first, inside its read transaction: when another program has committed since
// the keys were taken, selects the rows again in the version that the transaction sees, with the
// current row still current where it is in the new result (otherwise the row at its place, or the
// first row when there was none), and tells the bound controls of the new result as an open does.
// Returns where the row at `target` of the old result is in the new one; `target` when nothing
// changed.
int DbQuery::followFile(int target)
{
    if (m_connection->database().dataVersion() == m_reader.keysVersion())
        return target;
    const std::optional<Place> current = placeAt(m_current);
    const std::optional<Place> targetPlace = placeAt(target);
    const int windowRow = m_current - m_windowTop;
    select(m_selected);

    m_current = current ? indexOf(current, m_current) : (m_ranks.empty() ? -1 : 0);
    m_bof = m_eof = m_ranks.empty();
    m_windowTop = m_current < 0 ? 0
                                : std::clamp(m_current - windowRow, 0,
                                             std::max(0, totalRows() - m_windowSize));
    if (m_current >= 0)
        scrollWindowTo(m_current);
    forEachLink([](DataLink* link) { link->activeChanged(true); });
    if (m_ranks.empty()) {
        if (m_afterScroll)
            m_afterScroll();
    } else {
        notifyRowChanged({RowChange::Reason::Opened, 0, true});
    }
    return indexOf(targetPlace, target);
}

std::optional<DbQuery::Place> DbQuery::placeAt(int index) const
{
    if (index < 0 || index >= recordCount())
        return std::nullopt;
    const std::uint32_t rank = m_ranks[size_t(index)];
    return Place{m_index->rowid(rank), std::u16string(m_index->text(rank))};
}

// The index of a row of an earlier result in this one: the same entry (its key with its
// headword), or else the first row with its headword; otherwise `index`, within the result.
int DbQuery::indexOf(const std::optional<Place>& place, int index) const
{
    if (!place)
        return index;
    int sameHeadword = -1;
    for (int i = 0; i < recordCount(); ++i) {
        const std::uint32_t rank = m_ranks[size_t(i)];
        if (m_index->text(rank) != place->headword)
            continue;
        if (m_index->rowid(rank) == place->rowid)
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
    return m_index->rowid(m_ranks[size_t(index)]);
}

void DbQuery::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    m_ranks.clear();
    m_ranks.shrink_to_fit();
    m_index.reset();
    m_reader = RowReader();
    m_record = Record();
    m_modified = false;
    m_editedPicture.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_windowTop = 0;
    forEachLink([](DataLink* link) { link->activeChanged(false); });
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
    return m_index->headword(m_ranks[size_t(index)]);
}

const DbQuery::Record& DbQuery::currentRecord() const
{
    static const Record blank;
    if (m_current < 0 || m_current >= recordCount())
        return blank;
    const std::int64_t rowid = rowidAt(m_current);
    if (m_record.state == RowState::None || m_record.rowid != rowid)
        m_record = m_reader.read(rowid);
    return m_record;
}

QString DbQuery::fieldText(const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (field == ResultFields::Resim)
        return QString::fromUtf8(fieldBytes(column));
    return currentRecord().text[field];
}

bool DbQuery::fieldIsNull(const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (field == ResultFields::Resim && m_modified)
        return m_editedPicture.isNull();
    return currentRecord().isNull[field];
}

QByteArray DbQuery::fieldBytes(const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (field != ResultFields::Resim)
        return currentRecord().text[field].toUtf8();
    if (m_modified)
        return m_editedPicture;
    return currentRecord().bytes;
}

QVariant DbQuery::fieldValue(const QString& column) const
{
    if (fieldIsNull(column))
        return {};
    const int field = requireField(column);
    if (field == ResultFields::Resim)
        return fieldBytes(column);
    const Record& record = currentRecord();
    if (record.blob[field])
        return *record.blob[field];
    return record.text[field];
}

void DbQuery::makeCurrent(int index, RowChange::Reason reason, bool droppedRow)
{
    if (index == m_current && !droppedRow)
        return;
    m_current = index;
    const int scrolled = scrollWindowTo(index);
    notifyRowChanged({reason, scrolled, droppedRow});
}

int DbQuery::moveBy(int distance)
{
    requireActive();
    const bool dropped = settle();
    const SqliteReadTransaction read(m_connection->database());
    followFile();
    return moveFrom(dropped, m_current + distance, distance);
}

int DbQuery::moveTo(int index)
{
    requireActive();
    const bool dropped = settle();
    const SqliteReadTransaction read(m_connection->database());
    const int target = followFile(index);
    return moveFrom(dropped, target, target - m_current);
}

// The second half of a move, once a pending change is settled: stops at either end, sets the
// flag of the end that it ran into, and tells the bound controls once.
int DbQuery::moveFrom(bool droppedRow, int target, int distance)
{
    const int count = recordCount();
    if (count == 0) {
        m_bof = m_eof = true;
        if (droppedRow)
            forEachLink([](DataLink* link) { link->windowChanged(); });
        return 0;
    }
    const int reached = std::clamp(target, 0, count - 1);
    const int moved = reached - m_current;
    if (distance > 0) {
        m_bof = false;
        m_eof = moved < distance;
    } else if (distance < 0) {
        m_eof = false;
        m_bof = moved > distance;
    }
    makeCurrent(reached, droppedRow ? RowChange::Reason::Dropped : RowChange::Reason::Moved,
                droppedRow);
    return moved;
}

void DbQuery::first()
{
    requireActive();
    const bool dropped = settle();
    const SqliteReadTransaction read(m_connection->database());
    followFile();
    m_bof = true;
    m_eof = recordCount() == 0;
    if (recordCount() > 0)
        makeCurrent(0, RowChange::Reason::Moved, dropped);
    else if (dropped)
        forEachLink([](DataLink* link) { link->windowChanged(); });
}

void DbQuery::last()
{
    requireActive();
    const bool dropped = settle();
    const SqliteReadTransaction read(m_connection->database());
    followFile();
    m_eof = true;
    m_bof = recordCount() == 0;
    if (recordCount() > 0)
        makeCurrent(recordCount() - 1, RowChange::Reason::Moved, dropped);
    else if (dropped)
        forEachLink([](DataLink* link) { link->windowChanged(); });
}

bool DbQuery::locate(const QString& column, const QString& key, bool partialKey)
{
    return locateFirst(column, {key}, partialKey);
}

bool DbQuery::locateAny(const QString& column, const QStringList& keys)
{
    return locateFirst(column, keys, true);
}

bool DbQuery::locateFirst(const QString& column, const QStringList& keys, bool partialKey)
{
    // Every locate settles the row first, found or not; a refused save is reported, not
    // swallowed as a failed search.
    const bool dropped = isActive() && settle();
    try {
        requireActive();
        const int field = requireField(column);
        const SqliteReadTransaction read(m_connection->database());
        followFile();
        int found = -1;
        for (const QString& key : keys) {
            const int row = firstMatch(field, key, !partialKey || key.isEmpty());
            if (row >= 0 && (found < 0 || row < found))
                found = row;
        }
        if (found < 0) {
            if (dropped)
                tellDroppedRow();
            return false;
        }
        m_current = found;
        m_bof = m_eof = false;
        centreWindowOn(found);
        notifyRowChanged({RowChange::Reason::Located, 0, true});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int DbQuery::firstMatch(int field, const QString& key, bool wholeKey) const
{
    if (field == ResultFields::Kelime && m_ascending) {
        const auto position = ResultRows::firstWithHeadword(*m_index, m_ranks, key, wholeKey);
        return position ? int(*position) : -1;
    }
    // The Turkish pairs of I, not the LIKE's rule: the alphabet's "ı" and "i" are two letters.
    const std::string foldedKey = TurkishFolding::foldedUtf8(key, TurkishFolding::Rule::Turkish);
    for (int i = 0; i < recordCount(); ++i) {
        const QString value =
            field == ResultFields::Kelime ? headword(i) : m_reader.read(rowidAt(i)).text[field];
        const std::string folded = TurkishFolding::foldedUtf8(value, TurkishFolding::Rule::Turkish);
        if (wholeKey ? folded == foldedKey : folded.starts_with(foldedKey))
            return i;
    }
    return -1;
}
