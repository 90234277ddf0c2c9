#pragma once

#include "data/DataLink.h"
#include "data/QueryRequest.h"
#include "data/ResultFields.h"
#include "data/ResultRecord.h"
#include "data/RowReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DbConnection;
class DbDataSource;
class HeadwordIndex;

// The result set: a keyset cursor over one dictionary table. Opening fixes the ordered keys of
// the result and its exact row count; the values of a row are read from the file only when a
// row is read, so descriptions and pictures are never loaded for the whole result.
//
// What the result shows is one committed version of the file. The open, and each move, takes the
// keys or the current row and tells the bound controls inside one read transaction (the caller's
// when one is open, so that a caller that reads every row sees one version throughout); none is
// held between them, so that other programs can commit meanwhile. Once one has, the next move
// first selects the request's rows again in the new version, keeping the current row where it is
// still in the result, and tells the controls of the new result as an open does; until then the
// list shows the headwords of the keys' version, and a row read outside a move reads as Deleted.
class DbQuery {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DbQuery(DbConnection* connection = nullptr);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    // What the next open selects; the open result keeps the rows it selected.
    void setRequest(const QueryRequest& request) { m_request = request; }
    const QueryRequest& request() const { return m_request; }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }

    int recordCount() const { return int(m_ranks.size()); }
    // Index of the current row in the result (the blank new row is at recordCount()), -1 if none.
    int currentIndex() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // Moves; each first settles a pending change and returns the number of rows moved.
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    int moveBy(int distance);
    // Moves to a row of the result, counted from the first; the move settles first as every move.
    int moveTo(int index);
    void first();
    void last();

    // Fields of the current row, by column name.
    QString fieldText(const QString& column) const;
    bool fieldIsNull(const QString& column) const;
    QByteArray fieldBytes(const QString& column) const;
    // The stored value: null, text, or the bytes of a BLOB (a picture always as bytes).
    QVariant fieldValue(const QString& column) const;
    void setFieldBytes(const QString& column, const QByteArray& bytes);
    void clearField(const QString& column);

    bool canModify() const;
    void edit();
    void post();
    void cancel();
    void append();

    // Makes the first row whose column begins with the key current (equal to it when the key is
    // empty or partialKey is false); letter case is folded by the Turkish rule, in which I is the
    // capital of ı. Any error counts as not found.
    bool locate(const QString& column, const QString& key, bool partialKey);
    // As a partial-key locate, for the first row whose column begins with any one of the keys.
    bool locateAny(const QString& column, const QStringList& keys);

    // The row window: the rows that the bound controls hold.
    void setWindowSize(int rows);
    int windowSize() const { return m_windowSize; }
    int windowTop() const { return m_windowTop; }
    // Rows of the result inside the window (the blank new row included).
    int windowRowCount() const;
    int currentWindowRow() const { return m_current - m_windowTop; }
    // A field of a row in the window: a headword from the keys' version, another field read from
    // the file when asked for; the current row's comes from the same read as fieldText().
    QString windowText(int windowRow, const QString& column) const;
    // What the read of a row in the window found: the current row's read (a row that can no
    // longer be read in the result's version shows empty), Present for the other rows, whose
    // headwords the keys' version holds.
    RowState windowRowState(int windowRow) const;

    // Called after the bound controls have been told of a row change.
    void setAfterScroll(std::function<void()> handler) { m_afterScroll = std::move(handler); }

    void attachDataSource(DbDataSource* source);
    void detachDataSource(DbDataSource* source);

private:
    using Record = ResultRecord;

    void requireActive() const;
    int requireField(const QString& column) const;
    const Record& currentRecord() const;
    QString headword(int index) const;
    int totalRows() const { return recordCount() + (m_state == State::Insert ? 1 : 0); }

    // A row of the result, told by its key and its headword.
    struct Place {
        std::int64_t rowid = 0;
        std::u16string headword;
    };

    // The cursor (DbQuery.cpp).
    void select(const QueryRequest& request);
    std::vector<std::uint32_t> keysetOf(const QueryRequest& request,
                                        const std::shared_ptr<const HeadwordIndex>& index) const;
    int followFile(int target = -1);
    std::optional<Place> placeAt(int index) const;
    int indexOf(const std::optional<Place>& place, int index) const;
    int moveFrom(bool droppedRow, int target, int distance);
    void makeCurrent(int index, RowChange::Reason reason, bool droppedRow);
    bool locateFirst(const QString& column, const QStringList& keys, bool partialKey);
    // The first row whose field begins with the key (equals it when wholeKey), or -1.
    int firstMatch(int field, const QString& key, bool wholeKey) const;
    void forEachLink(const std::function<void(DataLink*)>& fn);
    void notifyRowChanged(const RowChange& change);
    std::int64_t rowidAt(int index) const;

    // The editing (DbQueryEditing.cpp).
    // Settles a pending change before a move; true when a blank new row was dropped.
    bool settle();
    // Leaves edit state without saving and without telling the bound controls.
    void dropEdit();
    void savePicture();
    void dropNewRow();
    // Tells the bound controls that the blank new row went: of the row that is current again,
    // or of the window when none is.
    void tellDroppedRow();

    // The row window (DbQueryWindow.cpp).
    int scrollWindowTo(int index);
    void centreWindowOn(int index);

    DbConnection* m_connection = nullptr;
    QueryRequest m_request;
    std::vector<DbDataSource*> m_sources;
    std::function<void()> m_afterScroll;

    State m_state = State::Inactive;
    // The request whose rows the open result holds; a move after another program's commit selects
    // them again.
    QueryRequest m_selected;
    // The rows of the result, in its order, as ranks of the table's headword index.
    std::shared_ptr<const HeadwordIndex> m_index;
    std::vector<std::uint32_t> m_ranks;
    bool m_ascending = true;
    mutable RowReader m_reader;

    int m_current = -1;
    int m_rowBeforeAppend = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_windowSize = 1;
    int m_windowTop = 0;

    mutable Record m_record;
    bool m_modified = false;
    QByteArray m_editedPicture;
};
