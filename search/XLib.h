#pragma once

#include <QString>

#include <optional>

// Small text, path and shell functions of the program.

// The program's identity; only its title is used (the tray icon's hint).
struct typeTApp {
    QString Title;
};
inline typeTApp App;

// Removes every character of code 32 or less from both ends; the no-break space stays.
QString Trim(const QString& text);

// ASCII-only case mapping: a to z and A to Z change, every other character stays; no trimming.
QString UpperCase(const QString& text);
QString LowerCase(const QString& text);

// Trimmed text in Turkish upper or lower case (I/ı and İ/i are letter pairs).
QString TurkishUpperCase(const QString& text);
QString TurkishLowerCase(const QString& text);

// An SQL string literal: apostrophes become grave accents, the empty text becomes Null, any other
// text is trimmed and enclosed in apostrophes.
QString SqlLiteral(const QString& text);
// The text that SqlLiteral encloses, or none for Null.
std::optional<QString> SqlLiteralValue(const QString& text);

// The text before the first carriage return.
QString FirstLine(const QString& text);

// The path with the platform's directory separator at its end; an empty path stays empty.
QString WithTrailingBackslash(const QString& path);

// The folder of the running executable, ending with the directory separator.
QString AppFolder();

// Asks the desktop to open a document or web address; the outcome is not reported.
void ShellOpen(const QString& target);
