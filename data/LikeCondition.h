#pragma once

#include <QString>

#include <optional>

namespace LikeCondition {

// An SQL string literal: the text in apostrophes (an apostrophe inside doubled), or Null for none.
QString literal(const std::optional<QString>& text);

} // namespace LikeCondition
