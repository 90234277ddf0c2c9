#pragma once

#include <QString>
#include <QStringList>

// The text functions of the search: trimming, case mapping and the first line of a text.
namespace TurkishText {

// Removes every character of code 32 or less from both ends; the no-break space stays.
QString trimmed(const QString& text);

// ASCII-only case mapping: a to z and A to Z change, every other character stays; no trimming.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

// Trimmed text in Turkish upper or lower case (I/ı and İ/i are letter pairs).
QString upper(const QString& text);
QString lower(const QString& text);

// The five forms of a word that a search looks for: as typed, ASCII upper, ASCII lower, Turkish
// upper, Turkish lower.
QStringList caseForms(const QString& word);

// The text before the first carriage return.
QString firstLine(const QString& text);

} // namespace TurkishText
