#pragma once

#include <QString>

#include <string>
#include <string_view>

// The letters of Turkish words as a forgiving lookup reads them. A word is first normalized:
// letter case goes (the ASCII I becomes i, as a foreign keyboard types it, İ becomes i), every
// apostrophe (` ‘ ’ ʼ) becomes ', and every other letter stays as typed. Its folded form then takes
// the Turkish letters as their ASCII look-alikes (ç c, ğ g, ı i, ö o, ş s, ü u, and the
// circumflexed â a, î i, û u).
namespace TurkishLetters {

std::u16string normalized(QStringView word);
char16_t folded(char16_t normalizedLetter);
std::u16string folded(std::u16string_view normalizedWord);
std::u16string foldedWord(QStringView word);

bool isVowel(char16_t letter);

// A vowel's place in the mouth, as far as the typed letter tells it: the plain ASCII i, o and u
// may stand for ı, ö and ü, so they are taken as either.
enum class Backness { Back, Front, Either };
Backness backness(char16_t vowel);
bool isRounded(char16_t vowel);

// The last vowel of a word, or 0 when it has none.
char16_t lastVowel(std::u16string_view word);

// Whether a suffix vowel may follow a vowel by the harmony of its kind: a two-way vowel (a/e)
// agrees in backness, a four-way one (ı/i/u/ü) in backness and rounding. Without a vowel before
// it, any suffix vowel may stand.
bool agreesTwoWay(char16_t previous, char16_t suffixVowel);
bool agreesFourWay(char16_t previous, char16_t suffixVowel);

// The two-way vowels (a, e or both) that may follow a vowel by harmony; both when the typing
// leaves the previous vowel's backness open, e alone after no vowel.
std::u16string_view twoWayAfter(char16_t previous);
// The four-way vowel that follows a vowel by harmony: i or u, as ASCII typing writes them, when
// the previous vowel's backness is open.
char16_t fourWayAfter(char16_t previous);

} // namespace TurkishLetters
