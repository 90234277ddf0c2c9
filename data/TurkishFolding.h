#pragma once

#include <QList>
#include <QStringView>

#include <string>
#include <string_view>

// Case folding with the Turkish rule for the letter I: I and ı are one letter, İ and i are one
// letter; every other character folds by Unicode simple case folding.
namespace TurkishFolding {

char32_t fold(char32_t c);
std::u32string fold(QStringView text);

// Appends the folded form of UTF-8 text, as UTF-8; malformed bytes become U+FFFD.
void appendFolded(std::string_view utf8, std::string& out);
// Appends the folded form of UTF-16 text, as UTF-8; a lone surrogate becomes U+FFFD.
void appendFolded(std::u16string_view utf16, std::string& out);
std::string foldedUtf8(QStringView text);

// Appends UTF-8 text as UTF-16; malformed bytes become U+FFFD.
void appendUtf16(std::string_view utf8, std::u16string& out);

// LIKE matching on folded UTF-8 text: '%' matches any sequence, '_' one character, no escape.
bool likeMatch(std::string_view foldedText, std::string_view foldedPattern);

} // namespace TurkishFolding
