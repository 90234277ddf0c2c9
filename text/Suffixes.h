#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Turkish inflectional suffixes as morpheme patterns, and the order in which they follow each
// other. A pattern is written with archiphonemes: A is the two-way vowel (a/e), I the four-way
// one (ı/i/u/ü), D is d or t, C is c or ç; a letter in parentheses at the start is there only on
// one side of the stem: a buffer consonant, "(y)", "(s)" or "(n)", after a vowel, and "(I)"
// after a consonant.
namespace Suffixes {

// What a morpheme is, as a bit, so that a set of them is a mask.
enum Category : std::uint32_t {
    NounStem = 1u << 0,
    VerbStem = 1u << 1,
    Plural = 1u << 2,
    Possessive = 1u << 3,
    ThirdPossessive = 1u << 4,
    Case = 1u << 5,
    Relative = 1u << 6,
    Participle = 1u << 7,
    Infinitive = 1u << 8,
    Ability = 1u << 9,
    Negation = 1u << 10,
    Tense = 1u << 11,
    PastTense = 1u << 12,
    Copula = 1u << 13,
    Person = 1u << 14,
    PastPerson = 1u << 15,
    // A verb form after which only the question particle may come: imperatives, optatives and
    // converbs.
    ClosingVerbForm = 1u << 16,
    Question = 1u << 17,
    Voice = 1u << 18,
    Derivation = 1u << 19,
};
using Categories = std::uint32_t;

struct Suffix {
    std::u16string_view pattern;
    Category category;
    // What may stand right before it: a stem or the category of the suffix before it.
    Categories follows;
    // The -Iyor of the present: a stem's last vowel gives way to it (iste-, istiyor).
    bool takesStemVowel = false;
};

// Every suffix that the lookup strips.
std::span<const Suffix> all();

// One way a suffix's pattern is found at the end of a word.
struct Match {
    // The letters of the word that the suffix takes; the rest is what it was added to.
    std::size_t length = 0;
    // Whether its first letter is a vowel: a stem may change before such a suffix.
    bool startsWithVowel = false;
    // Whether it begins with its buffer consonant.
    bool buffered = false;
    // Whether its first vowel agrees by harmony with the last vowel before it. Inside the suffix
    // the vowels always agree; a stem may break harmony (saat, saati), a suffix may not.
    bool harmonious = true;
};

// The ways the suffix ends the word, leaving at least one letter before it. The letters of the
// word are as TurkishLetters::normalized gives them; a pattern's letter also matches its ASCII
// look-alike.
std::vector<Match> matches(const Suffix& suffix, std::u16string_view word);

} // namespace Suffixes
