#include "DbQuery.h"

#include "DbConnection.h"
#include "DbDataSource.h"
#include "EngineError.h"
#include "ResultFields.h"
#include "SelectStatement.h"
#include "TurkishCollator.h"
#include "TurkishFolding.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <sqlite3.h>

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

DbQuery::~DbQuery()
{
    for (DbDataSource* source : std::vector<DbDataSource*>(m_sources))
        source->setDataSet(nullptr);
}

void DbQuery::setConnection(DbConnection* connection)
{
    close();
    m_connection = connection;
}

QString DbQuery::sqlText() const
{
    QString text;
    for (const QString& line : m_sql)
        text += line + QLatin1String("\r\n");
    return text;
}

void DbQuery::attachDataSource(DbDataSource* source)
{
    m_sources.push_back(source);
}

void DbQuery::detachDataSource(DbDataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

template <typename Fn>
void DbQuery::forEachLink(Fn fn)
{
    for (DbDataSource* source : m_sources) {
        for (DataLink* link : source->links())
            fn(link);
    }
}

void DbQuery::notifyRowChanged(const RowChange& change)
{
    forEachLink([&](DataLink* link) { link->rowChanged(change); });
    if (m_afterScroll)
        m_afterScroll();
}

void DbQuery::open()
{
    if (isActive())
        return;
    if (!m_connection || !m_connection->isOpen())
        throw EngineError(QStringLiteral("Connection is not open."));

    const SelectStatement statement = SelectStatement::parse(sqlText());
    SqliteDb& db = m_connection->database();

    // Every field must exist with a type that can serve it.
    SqliteStatement info =
        db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(statement.table)));
    QStringList names;
    QStringList types;
    while (info.step()) {
        names.append(info.text(1));
        types.append(info.text(2));
    }
    if (names.isEmpty())
        throw EngineError(QStringLiteral("no such table: %1").arg(statement.table));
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

    buildKeyset(statement.table, statement.condition, statement.orderColumn, statement.descending);
    m_fetch = db.prepare(
        QStringLiteral("SELECT f_kelime, id, f_tur, f_aciklama, f_resim FROM %1 WHERE rowid = ?")
            .arg(quoteIdentifier(statement.table)));

    m_table = statement.table;
    m_state = State::Browse;
    m_current = m_rowids.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rowids.empty();
    m_windowTop = 0;
    m_record = Record();
    m_modified = false;

    forEachLink([](DataLink* link) { link->activeChanged(true); });
    if (!m_rowids.empty())
        notifyRowChanged({RowChange::Reason::Opened, 0, true});
}

void DbQuery::buildKeyset(const QString& table, const QString& condition,
                          const QString& orderColumn, bool descending)
{
    const bool sortByHeadword =
        orderColumn.compare(QLatin1String("f_kelime"), Qt::CaseInsensitive) == 0;
    QString select = QStringLiteral("SELECT rowid, f_kelime");
    if (!orderColumn.isEmpty() && !sortByHeadword)
        select += QLatin1String(", ") + quoteIdentifier(orderColumn);
    select += QLatin1String(" FROM ") + quoteIdentifier(table);
    if (!condition.isEmpty())
        select += QLatin1String(" WHERE (") + condition + QLatin1Char(')');
    select += QLatin1String(" ORDER BY rowid");

    SqliteDb& db = m_connection->database();
    SqliteStatement rows = db.prepare(select);
    if (!rows.isReadOnly())
        throw EngineError(QStringLiteral("The condition of a query may not change the database."));

    std::vector<std::int64_t> rowids;
    QString chars;
    std::vector<std::uint32_t> ends;
    QByteArray keys;
    std::vector<std::uint32_t> keyEnds;
    if (!orderColumn.isEmpty() && !m_collator)
        m_collator = std::make_unique<TurkishCollator>();

    while (rows.step()) {
        rowids.push_back(rows.integer(0));
        const QString headword = rows.text(1);
        chars += headword;
        ends.push_back(std::uint32_t(chars.size()));
        if (!orderColumn.isEmpty()) {
            m_collator->appendSortKey(
                sortByHeadword ? QStringView(headword) : QStringView(rows.text(2)), keys);
            keyEnds.push_back(std::uint32_t(keys.size()));
        }
    }

    std::vector<std::uint32_t> order(rowids.size());
    std::iota(order.begin(), order.end(), 0u);
    if (!orderColumn.isEmpty()) {
        const char* keyData = keys.constData();
        auto keyOf = [&](std::uint32_t i) {
            const std::uint32_t start = i == 0 ? 0 : keyEnds[i - 1];
            return std::string_view(keyData + start, keyEnds[i] - start);
        };
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
        });
    }

    m_rowids.clear();
    m_rowids.reserve(order.size());
    m_headwordChars.clear();
    m_headwordChars.reserve(chars.size());
    m_headwordEnds.clear();
    m_headwordEnds.reserve(order.size());
    for (std::uint32_t i : order) {
        m_rowids.push_back(rowids[i]);
        const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
        m_headwordChars += QStringView(chars).mid(start, ends[i] - start);
        m_headwordEnds.push_back(std::uint32_t(m_headwordChars.size()));
    }
}

void DbQuery::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    m_rowids.clear();
    m_rowids.shrink_to_fit();
    m_headwordChars = QString();
    m_headwordEnds.clear();
    m_headwordEnds.shrink_to_fit();
    m_fetch = SqliteStatement();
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
    const std::uint32_t start = index == 0 ? 0 : m_headwordEnds[size_t(index) - 1];
    return m_headwordChars.mid(start, m_headwordEnds[size_t(index)] - start);
}

DbQuery::Record DbQuery::readRecord(std::int64_t rowid) const
{
    Record record;
    record.rowid = rowid;
    record.loaded = true;
    m_fetch.reset();
    m_fetch.bindInt(1, rowid);
    // A row deleted by another program since the open reads as empty.
    if (m_fetch.step()) {
        for (int i = 0; i < ResultFields::Resim; ++i) {
            record.isNull[i] = m_fetch.isNull(i);
            record.text[i] = m_fetch.text(i);
        }
        record.isNull[ResultFields::Resim] = m_fetch.isNull(ResultFields::Resim);
        record.bytes = m_fetch.bytes(ResultFields::Resim);
    }
    m_fetch.reset();
    return record;
}

const DbQuery::Record& DbQuery::currentRecord() const
{
    static const Record blank;
    if (m_current < 0 || m_current >= recordCount())
        return blank;
    const std::int64_t rowid = m_rowids[size_t(m_current)];
    if (!m_record.loaded || m_record.rowid != rowid)
        m_record = readRecord(rowid);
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

bool DbQuery::canModify() const
{
    return isActive() && m_connection && m_connection->isWritable();
}

void DbQuery::edit()
{
    requireActive();
    if (m_state != State::Browse)
        return;
    if (!canModify())
        throw EngineError(QStringLiteral("Cannot modify a read-only dataset."));
    if (m_current < 0)
        throw EngineError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    m_state = State::Edit;
}

void DbQuery::setFieldBytes(const QString& column, const QByteArray& bytes)
{
    requireActive();
    if (requireField(column) != ResultFields::Resim)
        throw EngineError(QStringLiteral("Field '%1' cannot be modified").arg(column));
    if (m_state == State::Insert)
        throw EngineError(QStringLiteral("The blank new row cannot hold a value."));
    edit();
    m_editedPicture = bytes;
    m_modified = true;
}

void DbQuery::clearField(const QString& column)
{
    setFieldBytes(column, QByteArray());
}

void DbQuery::post()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state != State::Edit)
        return;
    if (m_modified) {
        SqliteDb& db = m_connection->database();
        const std::int64_t rowid = m_rowids[size_t(m_current)];
        try {
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            SqliteStatement update =
                db.prepare(QStringLiteral("UPDATE %1 SET f_resim = ? WHERE rowid = ?")
                               .arg(quoteIdentifier(m_table)));
            update.bindBlob(1, m_editedPicture);
            update.bindInt(2, rowid);
            update.step();
            db.exec(QStringLiteral("COMMIT"));
        } catch (const EngineError&) {
            if (!sqlite3_get_autocommit(db.handle()))
                sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        m_record = Record();
    }
    m_state = State::Browse;
    m_modified = false;
    m_editedPicture.clear();
}

void DbQuery::cancel()
{
    requireActive();
    if (m_state == State::Insert) {
        dropNewRow();
        if (m_current >= 0)
            notifyRowChanged({RowChange::Reason::Dropped, 0, true});
        else
            forEachLink([](DataLink* link) { link->windowChanged(); });
        return;
    }
    m_state = State::Browse;
    m_modified = false;
    m_editedPicture.clear();
}

void DbQuery::dropNewRow()
{
    m_state = State::Browse;
    m_current = m_rowBeforeAppend;
    m_rowBeforeAppend = -1;
    m_eof = m_current < 0;
    m_bof = m_current < 0;
    m_windowTop = std::clamp(m_windowTop, 0, std::max(0, recordCount() - m_windowSize));
    if (m_current >= 0)
        scrollWindowTo(m_current);
}

bool DbQuery::settle()
{
    switch (m_state) {
    case State::Edit:
        if (m_modified)
            post();
        else
            cancel();
        return false;
    case State::Insert:
        dropNewRow();
        return true;
    default:
        return false;
    }
}

int DbQuery::scrollWindowTo(int index)
{
    const int oldTop = m_windowTop;
    if (index < m_windowTop)
        m_windowTop = index;
    else if (index >= m_windowTop + m_windowSize)
        m_windowTop = index - m_windowSize + 1;
    return m_windowTop - oldTop;
}

void DbQuery::centreWindowOn(int index)
{
    const int maxTop = std::max(0, totalRows() - m_windowSize);
    m_windowTop = std::clamp(index - (m_windowSize - 1) / 2, 0, maxTop);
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
    return moveFrom(dropped, m_current + distance, distance);
}

int DbQuery::moveTo(int index)
{
    requireActive();
    const bool dropped = settle();
    return moveFrom(dropped, index, index - m_current);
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
    m_eof = true;
    m_bof = recordCount() == 0;
    if (recordCount() > 0)
        makeCurrent(recordCount() - 1, RowChange::Reason::Moved, dropped);
    else if (dropped)
        forEachLink([](DataLink* link) { link->windowChanged(); });
}

void DbQuery::append()
{
    requireActive();
    if (m_state == State::Insert)
        return;
    settle();
    if (!canModify())
        throw EngineError(QStringLiteral("Cannot modify a read-only dataset."));
    m_rowBeforeAppend = m_current;
    m_state = State::Insert;
    m_current = recordCount();
    m_bof = false;
    m_eof = true;
    const int scrolled = scrollWindowTo(m_current);
    notifyRowChanged({RowChange::Reason::Appended, scrolled, false});
}

bool DbQuery::locate(const QString& column, const QString& key, bool partialKey)
{
    try {
        requireActive();
        const int field = requireField(column);
        const std::u32string foldedKey = TurkishFolding::fold(key);
        const bool prefix = partialKey && !key.isEmpty();
        int found = -1;
        for (int i = 0; i < recordCount() && found < 0; ++i) {
            const QString value = field == ResultFields::Kelime
                                      ? headword(i)
                                      : readRecord(m_rowids[size_t(i)]).text[field];
            const std::u32string folded = TurkishFolding::fold(value);
            if (prefix ? TurkishFolding::startsWith(folded, foldedKey) : folded == foldedKey)
                found = i;
        }
        if (found < 0)
            return false;
        settle();
        m_current = found;
        m_bof = m_eof = false;
        centreWindowOn(found);
        notifyRowChanged({RowChange::Reason::Located, 0, true});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DbQuery::setWindowSize(int rows)
{
    m_windowSize = std::max(1, rows);
    const int maxTop = std::max(0, totalRows() - m_windowSize);
    m_windowTop = std::min(m_windowTop, maxTop);
    if (m_current >= 0)
        scrollWindowTo(m_current);
}

int DbQuery::windowRowCount() const
{
    if (!isActive())
        return 0;
    return std::clamp(totalRows() - m_windowTop, 0, m_windowSize);
}

QString DbQuery::windowText(int windowRow, const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (windowRow < 0 || windowRow >= windowRowCount())
        throw EngineError(QStringLiteral("Row %1 lies outside the row window.").arg(windowRow));
    const int index = m_windowTop + windowRow;
    if (index >= recordCount())
        return {};
    if (field == ResultFields::Kelime)
        return headword(index);
    if (index == m_current)
        return fieldText(column);
    return readRecord(m_rowids[size_t(index)]).text[field];
}
