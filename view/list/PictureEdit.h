#pragma once

#include <QByteArray>

#include <optional>

class DbQuery;

// A change of the current row's picture that is not saved yet. The picture pane begins it with a
// clipboard command and writes its picture into it when the row is about to be left; the row's
// next move saves it, and a close or a cancel drops it.
class PictureEdit {
public:
    // A change was begun on the current row (written into the edit or not).
    bool isBegun() const { return m_begun; }
    // A picture was written into the edit (null bytes: the picture is removed).
    bool isModified() const { return m_picture.has_value(); }
    const QByteArray& picture() const { return *m_picture; }

    void begin() { m_begun = true; }
    void setPicture(const QByteArray& bytes);
    void drop();
    // Saves a written picture onto the query's current row and ends the edit; a refused save
    // raises the query's error and keeps the edit.
    void settle(DbQuery& query);

private:
    bool m_begun = false;
    std::optional<QByteArray> m_picture;
};
