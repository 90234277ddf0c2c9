#pragma once

// What a bound control learns from the result set through its data source.
struct RowChange {
    enum class Reason { Opened, Moved, Located, Appended, Dropped };
    Reason reason = Reason::Moved;
    // Rows by which the row window moved (positive: towards the end).
    int scrolledBy = 0;
    // The window was laid anew (a locate centres it); draw all of it.
    bool windowReset = false;
};

class DbDataSource;

// A bound control. A link that goes away leaves its data source, and a data source that goes away
// tells its links.
class DataLink {
public:
    DataLink() = default;
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;
    virtual ~DataLink();
    // The result was opened or closed.
    virtual void activeChanged(bool active) { (void)active; }
    // The current row changed: the row-change notification.
    virtual void rowChanged(const RowChange& change) { (void)change; }
    // The rows of the window changed without a new current row (a dropped row of an empty result).
    virtual void windowChanged() {}
    // The result is about to save or settle the current row: write a pending change into it.
    virtual void updateRecord() {}
    // The current row's change was dropped: show the row as it is stored.
    virtual void editCancelled() {}
    // The data source is going away; the control must not use it any more.
    virtual void sourceDestroyed() {}

private:
    friend class DbDataSource;
    DbDataSource* m_boundTo = nullptr;
};
