#pragma once

#include <QRect>
#include <QWidget>

// How the entry panel arranges the picture and the description for a row.
struct EntryArrangement {
    bool pictureShown = false;
    // The picture fills the panel, over the description, instead of a strip at the left.
    bool pictureFills = false;
    int pictureWidth = 100;

    bool operator==(const EntryArrangement&) const = default;
};

// The arrangement for a row: the picture is shown when the row has one (a null value has none,
// an empty one has) and fills the panel when the trimmed description is empty.
EntryArrangement entryArrangement(bool pictureIsNull, const QString& description);

// The panel below the result list: the picture pane docked at its left (or filling it, on top)
// and the description pane filling what the picture leaves.
class EntryPanel : public QWidget {
    Q_OBJECT
public:
    explicit EntryPanel(QWidget* parent = nullptr);

    void setPanes(QWidget* picture, QWidget* description);
    void arrange(const EntryArrangement& arrangement);
    const EntryArrangement& arrangement() const { return m_arrangement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_picture = nullptr;
    QWidget* m_description = nullptr;
    EntryArrangement m_arrangement;
};
