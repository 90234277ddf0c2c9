#pragma once

#include <QString>

#include <optional>
#include <vector>

// The condition in which the word search asks for rows and which the engine answers from its
// headword index and one pass over the descriptions: LIKE terms joined by "or",
//   <column> like <literal> [or <column> like <literal> ...]
// A literal is a text in apostrophes (an apostrophe inside doubled) or the word Null, which
// matches no row.
struct LikeTerm {
    QString column;
    std::optional<QString> pattern;

    bool operator==(const LikeTerm&) const = default;
};

namespace LikeCondition {

// A literal of the condition: the text in apostrophes, or Null for none.
QString literal(const std::optional<QString>& text);

QString write(const std::vector<LikeTerm>& terms);

// The terms of a condition, or nothing when it has another form.
std::optional<std::vector<LikeTerm>> parse(const QString& condition);

} // namespace LikeCondition
