/*
 * Presents a DbQuery as a one-column list model, with a blank new row after the records while one
 * is appended and a PictureEdit holding a pending picture change. Every move first goes through
 * settle(), which writes the pending change and drops the blank row. move() then runs the query
 * step, turning an exception into a returned Failure and a reselected result. noteEnds() updates
 * the end flags from the asked and the actual distance, and tell() resets the model when rows were
 * reselected or the blank row dropped before emitting currentRowChanged.
 */
#include "view/list/ResultModel.h"

#include "data/Catalogue.h"
#include "data/DbQuery.h"
#include "data/ResultFields.h"
#include "data/ResultRecord.h"

#include <exception>
#include <limits>

namespace {

const QString kHeadword = QStringLiteral("f_kelime");

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// A distance past either end of any result, for the moves to the first and the last row.
constexpr int kPastTheEnd = std::numeric_limits<int>::max() / 2;

} // namespace

ResultModel::ResultModel(DbQuery& query, QObject* parent)
    : QAbstractListModel(parent)
    , m_query(query)
{
}

int ResultModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !isActive())
        return 0;
    // The blank new row adds one row after the records.
    return recordCount() + (m_blankRow ? 1 : 0);
}

QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= rowCount())
        return {};
    // Only the blank new row can sit at or past recordCount().
    const bool blank = row >= recordCount();
    const bool current = row == currentRow();
    if (role == RowStateRole) {
        if (blank)
            return QVariant::fromValue(RowState::None);
        if (!current)
            return QVariant::fromValue(RowState::Present);
        // Only the current row asks the query for its state; a failed read shows as Unreadable
        // instead of throwing out of data().
        try {
            return QVariant::fromValue(m_query.currentState());
        } catch (const std::exception&) {
            return QVariant::fromValue(RowState::Unreadable);
        }
    }
    if (role == DictionaryRole)
        return blank || !m_query.readsSeveralTables() ? QString()
                                                      : Catalogue::captionOf(m_query.table(row));
    if (role != Qt::DisplayRole)
        return {};
    if (blank)
        return QString();
    // The current row shows what its read found; the others the headwords of the keys' version.
    return current ? fieldText(kHeadword) : m_query.headword(row);
}

bool ResultModel::isActive() const
{
    return m_query.isActive();
}

int ResultModel::recordCount() const
{
    return m_query.recordCount();
}

int ResultModel::currentRow() const
{
    if (!isActive())
        return -1;
    // The blank new row is current at index recordCount(): with 5 records it is row 5.
    return m_blankRow ? recordCount() : m_query.currentIndex();
}

ResultModel::State ResultModel::state() const
{
    if (m_blankRow)
        return State::Insert;
    return m_edit.isBegun() ? State::Edit : State::Browse;
}

QString ResultModel::fieldText(const QString& column) const
{
    if (!isActive() || m_blankRow)
        return {};
    // A modified edit overrides the stored picture, so the row shows the picture not yet saved.
    if (m_edit.isModified() && ResultFields::indexOf(column) == ResultFields::Resim)
        return QString::fromUtf8(m_edit.picture());
    try {
        return m_query.fieldText(column);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant ResultModel::fieldValue(const QString& column) const
{
    if (!isActive() || m_blankRow)
        return {};
    // A null picture in the edit yields an invalid QVariant, so the field reads as null.
    if (m_edit.isModified() && ResultFields::indexOf(column) == ResultFields::Resim)
        return m_edit.picture().isNull() ? QVariant() : QVariant(m_edit.picture());
    try {
        return m_query.fieldValue(column);
    } catch (const std::exception&) {
        return {};
    }
}

bool ResultModel::canModify() const
{
    return m_query.canModify();
}

bool ResultModel::rowCanChange() const
{
    return !m_blankRow && currentRow() >= 0 && canModify();
}

ResultModel::Failure ResultModel::open(const QueryRequest& request)
{
    // The flags and the blank row are reset inside the model reset even when the open throws, so
    // views re-read the rows in one step.
    beginResetModel();
    m_edit.drop();
    m_blankRow = false;
    Failure failure;
    try {
        m_query.open(request);
    } catch (const std::exception& error) {
        failure = messageOf(error);
    }
    m_atStart = true;
    m_atEnd = recordCount() == 0;
    endResetModel();
    // Nothing is told when the open left no row current.
    if (currentRow() >= 0)
        emit currentRowChanged(false);
    return failure;
}

void ResultModel::close()
{
    beginResetModel();
    m_edit.drop();
    m_blankRow = false;
    m_query.close();
    m_atStart = m_atEnd = true;
    endResetModel();
}

ResultModel::Failure ResultModel::moveBy(int distance)
{
    return move([&] { return m_query.moveBy(distance); }, distance);
}

ResultModel::Failure ResultModel::moveTo(int row)
{
    // The row is counted in the result, so that dropping the blank new row first does not shift it.
    const int from = m_query.currentIndex();
    // The distance lets noteEnds() set the flags: at row 3, moveTo(7) counts as a move of 4.
    return move([&] { return m_query.moveTo(row); }, row - from);
}

ResultModel::Failure ResultModel::first()
{
    // A distance of 0 leaves noteEnds() without effect, so the flags are set here: at the first
    // row, atEnd only when the result is empty.
    const Failure failure = move([&] { return m_query.moveBy(-kPastTheEnd); }, 0);
    if (isActive()) {
        m_atStart = true;
        m_atEnd = recordCount() == 0;
    }
    return failure;
}

ResultModel::Failure ResultModel::last()
{
    const Failure failure = move([&] { return m_query.moveBy(kPastTheEnd); }, 0);
    if (isActive()) {
        m_atEnd = true;
        m_atStart = recordCount() == 0;
    }
    return failure;
}

ResultModel::Failure ResultModel::locate(const QString& column, const QStringList& keys,
                                         bool partialKey)
{
    if (!isActive())
        return {};
    bool dropped = false;
    if (Failure failure = settle(dropped))
        return failure;
    // The engine counts any error as not found; a row that it found is current even when it
    // could not be read.
    const QueryMove found = m_query.locate(column, keys, partialKey);
    // A reselected result sets both flags from whether it is empty; a find then clears both, since
    // the found row's position is unknown.
    if (found.reselected)
        m_atStart = m_atEnd = recordCount() == 0;
    if (found.found)
        m_atStart = m_atEnd = false;
    tell(found, dropped, found.found);
    return {};
}

ResultModel::Failure ResultModel::append()
{
    if (!isActive() || m_blankRow)
        return {};
    bool dropped = false;
    if (Failure failure = settle(dropped))
        return failure;
    // The pending change has already been settled when a read-only result refuses the append.
    if (!canModify())
        return QStringLiteral("Cannot modify a read-only dataset.");
    // A model reset is needed because the row count grows by one.
    beginResetModel();
    m_blankRow = true;
    endResetModel();
    m_atStart = false;
    m_atEnd = true;
    emit currentRowChanged(false);
    return {};
}

void ResultModel::cancel()
{
    if (!isActive())
        return;
    if (m_blankRow) {
        // The blank row is dropped and the rows re-read; currentRowChanged follows only when a
        // record is current again.
        dropBlankRow();
        reset();
        if (currentRow() >= 0)
            emit currentRowChanged(false);
        return;
    }
    // With no blank row and no begun edit, there is nothing to cancel.
    if (!m_edit.isBegun())
        return;
    m_edit.drop();
    emit editDropped();
}

ResultModel::Failure ResultModel::settle(bool& dropped)
{
    dropped = false;
    if (m_edit.isBegun()) {
        // Emitted before settling, so listeners can write a picture change into the edit first. If
        // settling throws, the blank row stays and dropped remains false.
        emit leavingRow();
        try {
            m_edit.settle(m_query);
        } catch (const std::exception& error) {
            return messageOf(error);
        }
    }
    if (m_blankRow) {
        dropBlankRow();
        dropped = true;
    }
    return {};
}

void ResultModel::dropBlankRow()
{
    m_blankRow = false;
    // Both flags are true only when no row is current.
    m_atStart = m_atEnd = currentRow() < 0;
}

ResultModel::Failure ResultModel::move(const std::function<QueryMove()>& step, int distance)
{
    if (!isActive())
        return {};
    bool dropped = false;
    if (Failure failure = settle(dropped))
        return failure;
    QueryMove moved;
    try {
        moved = step();
    } catch (const std::exception& error) {
        // Whatever the result went through, it is shown afresh.
        moved.reselected = true;
        moved.failure = messageOf(error);
    }
    // After a reselection the old end flags no longer hold.
    if (moved.reselected)
        m_atStart = m_atEnd = recordCount() == 0;
    noteEnds(distance, moved.moved);
    tell(moved, dropped, false);
    return moved.failure;
}

// The flags of the ends: a move towards one leaves the other and runs into its own when it
// moved less than it was asked to.
void ResultModel::noteEnds(int distance, int moved)
{
    // For example, asked 5 and moved 3 sets atEnd; asked -5 and moved -5 clears atStart. A
    // distance of 0 leaves both flags as they were.
    if (recordCount() == 0) {
        m_atStart = m_atEnd = true;
    } else if (distance > 0) {
        m_atStart = false;
        m_atEnd = moved < distance;
    } else if (distance < 0) {
        m_atEnd = false;
        m_atStart = moved > distance;
    }
}

void ResultModel::tell(const QueryMove& move, bool dropped, bool located)
{
    // A reselected result or a dropped blank row changes the row count, so views must re-read
    // everything.
    if (move.reselected || dropped)
        reset();
    // The rows selected again are told even when none is current, so that their count shows.
    if (move.reselected || (currentRow() >= 0 && (dropped || located || move.moved != 0)))
        emit currentRowChanged(located);
}

void ResultModel::reset()
{
    // An empty reset pair makes attached views drop and re-read every row.
    beginResetModel();
    endResetModel();
}
