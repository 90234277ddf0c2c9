#include "text/TurkishLetters.h"

namespace TurkishLetters {
namespace {

// Either stands for both places, so it agrees with any backness, while Back and Front agree only
// with themselves.
bool overlaps(Backness a, Backness b)
{
    return a == b || a == Backness::Either || b == Backness::Either;
}

} // namespace

std::u16string normalized(QStringView word)
{
    std::u16string out;
    out.reserve(size_t(word.size()));
    for (QChar c : word) {
        if (c == u'I' || c == u'İ')
            out.push_back(u'i');
        else if (c == u'`' || c == u'\u2018' || c == u'\u2019' || c == u'\u02BC')
            out.push_back(u'\'');
        else
            out.push_back(c.toLower().unicode());
    }
    return out;
}

// Expects a normalized letter: capitals fall through unchanged, so Ç stays Ç.
char16_t folded(char16_t letter)
{
    switch (letter) {
    case u'ç':
        return u'c';
    case u'ğ':
        return u'g';
    case u'ı':
    case u'î':
        return u'i';
    case u'ö':
        return u'o';
    case u'ş':
        return u's';
    case u'ü':
    case u'û':
        return u'u';
    case u'â':
        return u'a';
    default:
        return letter;
    }
}

std::u16string folded(std::u16string_view word)
{
    std::u16string out(word);
    for (char16_t& c : out)
        c = folded(c);
    return out;
}

std::u16string foldedWord(QStringView word)
{
    return folded(normalized(word));
}

bool isVowel(char16_t letter)
{
    switch (folded(letter)) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
        return true;
    default:
        return false;
    }
}

Backness backness(char16_t vowel)
{
    // The letter is taken as typed, not folded: ö is Front but o is Either, since o may stand for
    // ö.
    switch (vowel) {
    case u'a':
    case u'â':
    case u'ı':
    case u'û':
        return Backness::Back;
    case u'e':
    case u'î':
    case u'ö':
    case u'ü':
        return Backness::Front;
    default:
        return Backness::Either;
    }
}

bool isRounded(char16_t vowel)
{
    const char16_t f = folded(vowel);
    return f == u'o' || f == u'u';
}

char16_t lastVowel(std::u16string_view word)
{
    for (auto it = word.rbegin(); it != word.rend(); ++it) {
        if (isVowel(*it))
            return *it;
    }
    return 0;
}

bool agreesTwoWay(char16_t previous, char16_t suffixVowel)
{
    return previous == 0 || overlaps(backness(previous), backness(suffixVowel));
}

bool agreesFourWay(char16_t previous, char16_t suffixVowel)
{
    // For example, ö then ü agree, being Front and rounded, but o then ı do not: Either overlaps
    // Back, yet o is rounded and ı is not.
    return previous == 0 || (overlaps(backness(previous), backness(suffixVowel)) &&
                             isRounded(previous) == isRounded(suffixVowel));
}

std::u16string_view twoWayAfter(char16_t previous)
{
    if (previous == 0)
        return u"e";
    switch (backness(previous)) {
    case Backness::Back:
        return u"a";
    case Backness::Front:
        return u"e";
    case Backness::Either:
        break;
    }
    // A previous i, o or u as typed leaves both a and e open.
    return u"ae";
}

char16_t fourWayAfter(char16_t previous)
{
    // With no previous vowel the place is Front and unrounded, giving i; after o, which is Either
    // and rounded, the result is u.
    const Backness place = previous == 0 ? Backness::Front : backness(previous);
    const bool rounded = previous != 0 && isRounded(previous);
    switch (place) {
    case Backness::Back:
        return rounded ? u'u' : u'ı';
    case Backness::Front:
        return rounded ? u'ü' : u'i';
    case Backness::Either:
        break;
    }
    return rounded ? u'u' : u'i';
}

} // namespace TurkishLetters
