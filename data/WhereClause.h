#pragma once

#include <QString>

#include <optional>
#include <vector>

// A condition of the form the word search writes: LIKE terms joined by "or",
//   <column> like '<pattern>' [or <column> like '<pattern>' ...]
// where a pattern may also be the word Null, which matches nothing.
struct LikeTerm {
    QString column;
    std::optional<QString> pattern;
};

// The terms of the condition, or nothing when it has another form.
std::optional<std::vector<LikeTerm>> parseLikeDisjunction(const QString& condition);
