#pragma once

#include "data/QueryRequest.h"
#include "view/list/PictureEdit.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>
#include <optional>

class DbQuery;
struct QueryMove;

// The rows of a result as the list shows them: the result's rows, read lazily by rank, and the
// blank new row at the end while one is appended. Its current row is the result's, or the blank
// new row; the commands move it, each settling a pending picture change first, and tell the
// change by currentRowChanged() once the new row is read. A command returns its error as a value.
class ResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The data role of what the read of a row found (a RowState): the current row's read, Present
    // for the other rows of the result, None for the blank new row.
    static constexpr int RowStateRole = Qt::UserRole;
    // The data role of the caption of a row's dictionary, in a result over several of them; empty
    // in a result of one.
    static constexpr int DictionaryRole = Qt::UserRole + 1;
    using Failure = std::optional<QString>;
    // Browsing; a picture change begun on the current row; the blank new row current.
    enum class State { Browse, Edit, Insert };

    explicit ResultModel(DbQuery& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    bool isActive() const;
    // Rows of the result, the blank new row not counted.
    int recordCount() const;
    // The current row (the blank new row at recordCount()), -1 when there is none.
    int currentRow() const;
    State state() const;
    // The last move ran into the first or the last row; an open stands at the first.
    bool atStart() const { return m_atStart; }
    bool atEnd() const { return m_atEnd; }

    // Fields of the current row as shown, by column name: the blank new row's are null, and a
    // picture written into the edit is the row's picture. A row that cannot be read is empty.
    QString fieldText(const QString& column) const;
    QVariant fieldValue(const QString& column) const;
    // The result accepts changes: the file is writable.
    bool canModify() const;
    // A row of the result is current and the result accepts changes.
    bool rowCanChange() const;
    PictureEdit& edit() { return m_edit; }

    // Opens the result on a request, the first row current; the error when the result could not
    // be opened or its first row read (the result is open then).
    Failure open(const QueryRequest& request);
    void close();
    Failure moveBy(int distance);
    // Moves to a row counted from the first.
    Failure moveTo(int row);
    Failure first();
    Failure last();
    // Makes the first row whose column begins with one of the keys current; see DbQuery::locate.
    Failure locate(const QString& column, const QStringList& keys, bool partialKey);
    // Appends the blank new row and makes it current.
    Failure append();
    // Drops the blank new row, or else the pending picture change.
    void cancel();

signals:
    // The current row changed, or was read anew; `located` when a locate found it.
    void currentRowChanged(bool located);
    // The current row is about to be left: a picture change not yet written into the edit is
    // written now.
    void leavingRow();
    // The pending picture change was dropped: the row shows its stored picture again.
    void editDropped();

private:
    // Before every move: saves the pending picture change and drops the blank new row.
    Failure settle(bool& dropped);
    void dropBlankRow();
    Failure move(const std::function<QueryMove()>& step, int distance);
    void noteEnds(int distance, int moved);
    void tell(const QueryMove& move, bool dropped, bool located);
    void reset();

    DbQuery& m_query;
    PictureEdit m_edit;
    bool m_blankRow = false;
    bool m_atStart = true;
    bool m_atEnd = true;
};
