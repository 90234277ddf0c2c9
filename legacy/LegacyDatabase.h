#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One row of a dictionary table of the old program's database: its five columns, each null when
// the file holds no value (a null string or byte array, an empty id).
struct LegacyRow {
    std::optional<qint64> id;
    QString headword;
    QString kind;
    // An RTF document, or plain text, as the old program stored it.
    QString description;
    // The picture's bytes as stored: a bitmap or JPEG file, perhaps behind a graphic header.
    QByteArray picture;
};

// A database of the old program, read table by table. Every failure throws EngineError with a
// sentence for the user.
class LegacyDatabase {
public:
    virtual ~LegacyDatabase() = default;

    // The file's own tables, system tables left out, in the file's order.
    virtual QStringList tables() const = 0;
    // The rows that the file says the table holds.
    virtual qint64 rowCount(const QString& table) = 0;
    // Hands every row of the table to `row`, in the file's order; fails when a column is missing
    // or a page, value or row cannot be read whole.
    virtual void readTable(const QString& table,
                           const std::function<void(const LegacyRow&)>& row) = 0;
    // What the tables read so far held that the user is told of, a sentence each, though every
    // row was read: a table whose definition counts other rows than its pages hold.
    virtual QStringList warnings() const = 0;
};
