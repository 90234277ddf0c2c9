#pragma once

#include <QString>

#include <optional>

namespace Import {

// Pango markup as HTML that a text document reads: <b>, <i>, <u>, <s>, <sub>, <sup>, <big>,
// <small> and <tt> stay as they are, <span> attributes become CSS (weight, style, colours,
// underline, strike-through, family, size, small capitals), line breaks become <br> and spaces
// are kept. Nothing when the markup is not well formed.
std::optional<QString> pangoToHtml(const QString& markup);

} // namespace Import
