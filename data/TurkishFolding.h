#pragma once

#include <QList>
#include <QStringView>
#include <string>
#include <string_view>

// Case folding with the Turkish rule for the letter I: I and ı are one letter, İ and i are one
// letter; every other character folds by Unicode simple case folding.
namespace TurkishFolding {

char32_t fold(char32_t c);

// Appends the folded code points of UTF-8 text; malformed bytes become U+FFFD.
void foldUtf8(std::string_view utf8, std::u32string& out);
std::u32string fold(QStringView text);

// LIKE matching on folded text: '%' matches any sequence, '_' one character, no escape.
bool likeMatch(std::u32string_view folded, std::u32string_view foldedPattern);

// Whether a folded text begins with a folded prefix.
bool startsWith(std::u32string_view folded, std::u32string_view foldedPrefix);

} // namespace TurkishFolding
