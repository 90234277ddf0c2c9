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

class DataLink {
public:
    virtual ~DataLink() = default;
    // The result was opened or closed.
    virtual void activeChanged(bool active) { (void)active; }
    // The current row changed: the row-change notification.
    virtual void rowChanged(const RowChange& change) { (void)change; }
    // The rows of the window changed without a new current row (a dropped row of an empty result).
    virtual void windowChanged() {}
};
