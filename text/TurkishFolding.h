#pragma once

#include <QList>
#include <QStringView>

#include <string>
#include <string_view>

// Case folding for comparing words without regard to letter case. Every character folds by
// Unicode simple case folding, with İ folding to i, and the apostrophes that texts and keyboards
// write (' ` ‘ ’ ʼ) fold to one; the two rules differ only in the ASCII capital I.
namespace TurkishFolding {

enum class Rule {
    // The LIKE's rule, also the word box history's: I and i are one letter, İ is i, and ı is a
    // letter of its own. A word without ı then folds the same in all its case forms.
    Like,
    // The Turkish pairs of the letter I: I and ı are one letter, İ and i are one letter. The
    // locate compares with it, so that "ı" finds "Isparta" and "i" finds "İstanbul".
    Turkish,
};

char32_t fold(char32_t c, Rule rule);
std::u32string fold(QStringView text, Rule rule);

// Appends the folded form of UTF-8 text, as UTF-8, decoded by Utf8::decode.
void appendFolded(std::string_view utf8, std::string& out, Rule rule);
// Appends the folded form of UTF-16 text, as UTF-8; a lone surrogate becomes U+FFFD.
void appendFolded(std::u16string_view utf16, std::string& out, Rule rule);
std::string foldedUtf8(QStringView text, Rule rule);

// LIKE matching on folded UTF-8 text: '%' matches any sequence, '_' one character, no escape.
bool likeMatch(std::string_view foldedText, std::string_view foldedPattern);

} // namespace TurkishFolding
