#pragma once

#include "data/ResultFields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// What a read of a row of the result found in the file.
enum class RowState {
    // No stored row was read: the blank new row, or a row not read yet.
    None,
    Present,
    // It can no longer be read as the result's version held it: another program has committed a
    // change since the keys were taken (deleted the row, or changed this or another one).
    Deleted,
    // It lies behind a damaged part of the file.
    Unreadable,
};

// The values of one row of a result, as read from the file; a row that is not Present reads as
// all null.
struct ResultRecord {
    static_assert(ResultFields::Resim == ResultFields::Count - 1, "the picture comes last");

    std::int64_t rowid = -1;
    RowState state = RowState::None;
    std::array<bool, ResultFields::Count> isNull = allNull();
    // The text fields, the ones before the picture.
    std::array<QString, ResultFields::Resim> text;
    // The stored bytes of a text field that holds a BLOB, which text cannot carry unchanged.
    std::array<std::optional<QByteArray>, ResultFields::Resim> blob;
    QByteArray bytes;

    static std::array<bool, ResultFields::Count> allNull()
    {
        std::array<bool, ResultFields::Count> all;
        all.fill(true);
        return all;
    }
};
