#pragma once

#include <QString>

#include <optional>

// The text of an SQL string literal as the dictionary writes it: apostrophes become grave
// accents, any other text is trimmed; the empty text is none (Null).
std::optional<QString> SqlLiteralValue(const QString& text);
