/*
 * Describes the five result columns and checks a column's declared SQL type against the kind each
 * field needs. A declared type is mapped to an affinity by SQLite's substring rules, then
 * accepts() decides for each kind, and the kind and affinity names fill the mismatch message. The
 * field table is a function-local static, so all() hands out one shared array built on first use.
 */
#include "data/ResultFields.h"

#include <QStringList>

namespace ResultFields {
namespace {

// SQLite's rules for the type affinity of a declared column type.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

// The checks run in SQLite's order and the first match wins: FLOATING POINT holds INT and is
// Integer, and VARCHAR is Text.
Affinity affinityOf(const QString& declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    // Only a type that is empty after upper-casing is Blob here; whitespace alone falls through to
    // Numeric.
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

QString affinityName(Affinity affinity)
{
    switch (affinity) {
    case Affinity::Integer:
        return QStringLiteral("Integer");
    case Affinity::Text:
        return QStringLiteral("Text");
    case Affinity::Blob:
        return QStringLiteral("Blob");
    case Affinity::Real:
        return QStringLiteral("Real");
    case Affinity::Numeric:
        return QStringLiteral("Numeric");
    }
    return {};
}

QString kindName(ResultField::Kind kind)
{
    switch (kind) {
    case ResultField::Kind::Text:
        return QStringLiteral("Text");
    case ResultField::Kind::Integer:
        return QStringLiteral("Integer");
    case ResultField::Kind::Memo:
        return QStringLiteral("Memo");
    case ResultField::Kind::Blob:
        return QStringLiteral("Blob");
    }
    return {};
}

bool accepts(ResultField::Kind kind, Affinity affinity, bool untyped)
{
    if (untyped)
        return true;
    switch (kind) {
    case ResultField::Kind::Text:
        return affinity == Affinity::Text;
    case ResultField::Kind::Integer:
        return affinity == Affinity::Integer;
    case ResultField::Kind::Memo:
        // A memo accepts a Blob column as well as a Text one.
        return affinity == Affinity::Text || affinity == Affinity::Blob;
    case ResultField::Kind::Blob:
        return affinity == Affinity::Blob;
    }
    return false;
}

} // namespace

const std::array<ResultField, Count>& all()
{
    // Entries follow the Index enum, so all()[Kelime] is f_kelime; reordering one without the
    // other breaks indexOf() and the order of the select list.
    static const std::array<ResultField, Count> fields = {{
        {"f_kelime", QStringLiteral("Kelime:"), ResultField::Kind::Text},
        {"id", QStringLiteral("No"), ResultField::Kind::Integer},
        {"f_tur", QStringLiteral("Türü"), ResultField::Kind::Text},
        {"f_aciklama", QStringLiteral("Açıklama:"), ResultField::Kind::Memo},
        {"f_resim", QStringLiteral("Resim"), ResultField::Kind::Blob},
    }};
    return fields;
}

QString selectList()
{
    QStringList columns;
    for (const ResultField& field : all())
        columns.append(QLatin1String(field.name));
    return columns.join(QStringLiteral(", "));
}

int indexOf(const QString& name)
{
    for (int i = 0; i < Count; ++i) {
        if (name.compare(QLatin1String(all()[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TypeCheck checkDeclaredType(const ResultField& field, const QString& declaredType)
{
    const Affinity affinity = affinityOf(declaredType);
    // A type of only spaces counts as untyped and passes, although its affinity reads as Numeric.
    if (accepts(field.kind, affinity, declaredType.trimmed().isEmpty()))
        return {};
    return {false, kindName(field.kind), affinityName(affinity)};
}

} // namespace ResultFields
