#pragma once

#include <QString>
#include <array>

// The five fields of every result, in field order, with their display labels and the column
// types that they accept.
struct ResultField {
    enum class Kind { Text, Integer, Memo, Blob };
    const char* name;
    QString label;
    Kind kind;
};

namespace ResultFields {

enum Index { Kelime, Id, Tur, Aciklama, Resim, Count };

const std::array<ResultField, Count>& all();

// The fields' columns in field order, separated by commas, for a SELECT list.
QString selectList();

// The index of a field by name (letter case ignored), or -1.
int indexOf(const QString& name);

// Whether a column declared with this SQL type can serve the field; when it cannot, the type
// names for the mismatch message. An untyped column serves every field.
struct TypeCheck {
    bool ok = true;
    QString expected;
    QString actual;
};
TypeCheck checkDeclaredType(const ResultField& field, const QString& declaredType);

} // namespace ResultFields
