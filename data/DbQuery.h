#pragma once

#include "data/MergedOrder.h"
#include "data/QueryRequest.h"
#include "data/ResultRecord.h"
#include "data/ResultRows.h"
#include "data/RowReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DbConnection;
class DescriptionIndex;
class HeadwordIndex;

// What a move of the result did.
struct QueryMove {
    // Rows by which the current row moved within the result that the move ends on.
    int moved = 0;
    // Another program had committed: the move selected the request's rows again first.
    bool reselected = false;
    // A locate found a row (and made it current); every other move counts as found.
    bool found = true;
    // The move's row could not be read: the error, after which the row reads as Unreadable.
    std::optional<QString> failure;
};

// The result set: a keyset cursor over one dictionary table or several. Opening fixes the ordered
// keys of the result and its exact row count; the values of a row are read from the file only when
// a row is read, so descriptions and pictures are never loaded for the whole result.
//
// What the result shows is one committed version of the file. The open, and each move, takes the
// keys and reads the current row inside one read transaction (the caller's when one is open, so
// that a caller that reads every row sees one version throughout); none is held between them, so
// that other programs can commit meanwhile. Once one has, the next move first selects the
// request's rows again in the new version, keeping the current row where it is still in the
// result; until then headword() gives the headwords of the keys' version.
//
// Every operation raises EngineError on failure; a move whose row cannot be read has still moved
// and tells the error in its QueryMove, and an open whose first row cannot be read raises once it
// is open.
class DbQuery {
public:
    explicit DbQuery(DbConnection* connection = nullptr);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    // Opens the result on the rows that the request selects, the first row current; an open
    // result is closed first.
    void open(const QueryRequest& request);
    void close();
    bool isActive() const { return m_active; }
    // The request of the open result (or of the last one).
    const QueryRequest& request() const { return m_selected; }

    int recordCount() const { return int(m_rows.size()); }
    // Index of the current row in the result, -1 when it has none.
    int currentIndex() const { return m_current; }
    // Moves by a distance, or to a row counted from the first, stopping at either end.
    QueryMove moveBy(int distance);
    QueryMove moveTo(int index);

    // A row's headword as the keys' version holds it, without reading the row.
    QString headword(int index) const;
    // The table that a row comes from.
    const QString& table(int index) const;
    // Whether the result reads more than one table, so that its rows tell which one they are from.
    bool readsSeveralTables() const { return m_selected.tables.size() > 1; }
    // Fields of the current row, by column name: the text, and the stored value (null, text, or
    // the bytes of a BLOB; a picture always as bytes).
    QString fieldText(const QString& column) const;
    QVariant fieldValue(const QString& column) const;
    // What the read of the current row found (None when there is no current row).
    RowState currentState() const;

    // Makes the first row whose column begins with one of the keys current (equal to it when the
    // key is empty or partialKey is false); letter case is folded by the Turkish rule, in which I
    // is the capital of ı. An error counts as not found.
    QueryMove locate(const QString& column, const QStringList& keys, bool partialKey);

    // Whether the result accepts changes: the file is writable.
    bool canModify() const;
    // Writes a picture (null bytes: none) onto the current row as it was read, in its own table.
    void savePicture(const QByteArray& bytes);

private:
    using Record = ResultRecord;

    void requireActive() const;
    int requireField(const QString& column) const;
    const Record& currentRecord() const;

    // A row of the result, told by its table, its key and its headword.
    struct Place {
        QString table;
        std::int64_t rowid = 0;
        std::u16string headword;
    };
    // The rows that the result holds of one table.
    struct Part {
        QString table;
        std::shared_ptr<const HeadwordIndex> index;
        // Ranks of the table's headword index, ascending.
        std::vector<std::uint32_t> ranks;
        mutable RowReader reader;
        // The index holds the rows of the result alone, from a scan of the table.
        bool scanned = false;
    };

    void select(const QueryRequest& request);
    void findRows(const QueryRequest& request, std::vector<Part>& parts) const;
    void matchInMemory(const QueryRequest& request, const ResultRows::Patterns& patterns,
                       const std::vector<std::size_t>& inMemory,
                       std::vector<std::shared_ptr<const DescriptionIndex>>& descriptions,
                       std::vector<Part>& parts) const;
    void scan(Part& part, const ResultRows::Patterns& patterns) const;
    std::vector<ResultRow> ordered(const std::vector<Part>& parts, QueryRequest::Order order) const;
    std::optional<int> followFile(int target = -1);
    QueryMove moveWithin(int target, bool reselected);
    std::optional<Place> placeAt(int index) const;
    int indexOf(const std::optional<Place>& place, int index) const;
    // The first row whose field begins with the key (equals it when wholeKey), or -1.
    int firstMatch(int field, const QString& key, bool wholeKey) const;
    // firstMatch for the headword of a result in Turkish order.
    int firstHeadword(const QString& key, bool wholeKey) const;
    // The row that an open makes current: the request's current headword, else the first.
    int firstCurrent(const QueryRequest& request) const;
    const Part& partAt(int index) const { return m_parts[m_rows[size_t(index)].part]; }
    std::uint32_t rankAt(int index) const { return m_rows[size_t(index)].rank; }
    std::int64_t rowidAt(int index) const;
    ResultRecord readRow(int index) const;

    DbConnection* m_connection = nullptr;
    bool m_active = false;
    // The request whose rows the open result holds; a move after another program's commit selects
    // them again.
    QueryRequest m_selected;
    // The tables that have rows in the result (always the one table of a request of one), in the
    // request's order, and the rows of the result in its order.
    std::vector<Part> m_parts;
    std::vector<ResultRow> m_rows;
    // The database's data version when the keys were taken.
    std::int64_t m_keysVersion = -1;
    bool m_ascending = true;

    int m_current = -1;
    // The current row as read, and the part it was read from.
    mutable Record m_record;
    mutable std::uint32_t m_recordPart = 0;
};
