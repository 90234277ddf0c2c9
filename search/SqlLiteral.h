#pragma once

#include <QString>

#include <optional>

// An SQL string literal: apostrophes become grave accents, the empty text becomes Null, any other
// text is trimmed and enclosed in apostrophes.
QString SqlLiteral(const QString& text);
// The text that SqlLiteral encloses, or none for Null.
std::optional<QString> SqlLiteralValue(const QString& text);
