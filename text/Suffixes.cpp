#include "text/Suffixes.h"

#include "text/TurkishLetters.h"

#include <array>

namespace Suffixes {
namespace {

using namespace TurkishLetters;

constexpr Categories Verb = VerbStem | Voice | Ability;
constexpr Categories VerbOrNegated = Verb | Negation;
constexpr Categories NounLike = NounStem | Derivation | Participle;
constexpr Categories Nominal =
    NounLike | Plural | Possessive | ThirdPossessive | Case | Relative | Infinitive;
constexpr Categories NominalBeforeCase = NounLike | Plural | Possessive | Infinitive;
constexpr Categories Predicate = Nominal | Tense | Copula;
constexpr Categories Anything = ~Categories(Question);

// Right to left, the order of a noun is stem, plural, possessive, case, relative -ki, then the
// predicate's tense, copula and person, then the question; a verb's is stem, voice (passive,
// reflexive, causative), ability, negation, tense or another verb form, then the same predicate
// endings. A verbal noun or participle goes on as a noun, and so does a noun made from a noun
// by the common derivations -lI, -sIz, -lIk and -CI.
constexpr std::array kSuffixes{
    // Derivation, plural and possessive.
    Suffix{u"lI", Derivation, NounStem},
    Suffix{u"sIz", Derivation, NounStem},
    Suffix{u"lIk", Derivation, NounStem | Derivation},
    Suffix{u"CI", Derivation, NounStem | Derivation},
    Suffix{u"lAr", Plural, NounLike | Relative},
    Suffix{u"(I)m", Possessive, NounLike | Plural},
    Suffix{u"(I)n", Possessive, NounLike | Plural},
    Suffix{u"(I)mIz", Possessive, NounLike | Plural},
    Suffix{u"(I)nIz", Possessive, NounLike | Plural},
    Suffix{u"(s)I", ThirdPossessive, NounLike | Plural},
    Suffix{u"lArI", ThirdPossessive, NounLike},
    // Case; after a third person's possessive and after -ki, with the pronominal n.
    Suffix{u"(y)I", Case, NominalBeforeCase},
    Suffix{u"(y)A", Case, NominalBeforeCase},
    Suffix{u"DA", Case, NominalBeforeCase},
    Suffix{u"DAn", Case, NominalBeforeCase},
    Suffix{u"(n)In", Case, NominalBeforeCase | ThirdPossessive},
    Suffix{u"(y)lA", Case, NominalBeforeCase | ThirdPossessive},
    Suffix{u"CA", Case, NominalBeforeCase},
    Suffix{u"nI", Case, ThirdPossessive | Relative},
    Suffix{u"nA", Case, ThirdPossessive | Relative},
    Suffix{u"nDA", Case, ThirdPossessive | Relative},
    Suffix{u"nDAn", Case, ThirdPossessive | Relative},
    Suffix{u"ki", Relative, Case},
    // The verb: voice, ability, negation, tenses and the other verb forms.
    Suffix{u"(I)l", Voice, VerbStem | Voice},
    Suffix{u"(I)n", Voice, VerbStem},
    Suffix{u"DIr", Voice, VerbStem | Voice},
    Suffix{u"(I)t", Voice, VerbStem},
    Suffix{u"(y)Abil", Ability, VerbStem | Voice},
    Suffix{u"(y)A", Ability, VerbStem | Voice},
    Suffix{u"mA", Negation, Verb},
    Suffix{u"Iyor", Tense, VerbOrNegated, true},
    Suffix{u"mIş", Tense, VerbOrNegated},
    Suffix{u"(y)AcAk", Tense, VerbOrNegated},
    Suffix{u"(I)r", Tense, Verb},
    Suffix{u"(A)r", Tense, Verb},
    Suffix{u"mAz", Tense, Verb},
    Suffix{u"mAlI", Tense, VerbOrNegated},
    Suffix{u"DI", PastTense, VerbOrNegated},
    Suffix{u"sA", PastTense, VerbOrNegated},
    Suffix{u"mAk", Infinitive, VerbOrNegated},
    Suffix{u"mA", Participle, VerbOrNegated},
    Suffix{u"(y)Iş", Participle, VerbOrNegated},
    Suffix{u"(y)An", Participle, VerbOrNegated},
    Suffix{u"DIk", Participle, VerbOrNegated},
    Suffix{u"(y)AcAk", Participle, VerbOrNegated},
    Suffix{u"(y)AyIm", ClosingVerbForm, VerbOrNegated},
    Suffix{u"(y)AlIm", ClosingVerbForm, VerbOrNegated},
    Suffix{u"(y)In", ClosingVerbForm, VerbOrNegated},
    Suffix{u"(y)InIz", ClosingVerbForm, VerbOrNegated},
    Suffix{u"sIn", ClosingVerbForm, VerbOrNegated},
    Suffix{u"(y)Ip", ClosingVerbForm, VerbOrNegated},
    Suffix{u"(y)ArAk", ClosingVerbForm, VerbOrNegated},
    Suffix{u"mAdAn", ClosingVerbForm, Verb},
    // The predicate: the copula's tenses and the persons.
    Suffix{u"(y)DI", PastTense, Predicate},
    Suffix{u"(y)sA", PastTense, Predicate},
    Suffix{u"(y)mIş", Copula, Predicate},
    Suffix{u"DIr", Copula, Predicate | Person},
    Suffix{u"(y)ken", ClosingVerbForm, Predicate},
    Suffix{u"(y)Im", Person, Predicate},
    Suffix{u"sIn", Person, Predicate},
    Suffix{u"(y)Iz", Person, Predicate},
    Suffix{u"sInIz", Person, Predicate},
    Suffix{u"lAr", Person, Tense | Copula | PastTense},
    Suffix{u"m", PastPerson, PastTense},
    Suffix{u"n", PastPerson, PastTense},
    Suffix{u"k", PastPerson, PastTense},
    Suffix{u"nIz", PastPerson, PastTense},
    Suffix{u"mI", Question, Anything},
};

enum class Kind { Literal, TwoWay, FourWay, D, C };

struct Token {
    Kind kind;
    char16_t letter;
};

Token tokenOf(char16_t c)
{
    switch (c) {
    case u'A':
        return {Kind::TwoWay, c};
    case u'I':
        return {Kind::FourWay, c};
    case u'D':
        return {Kind::D, c};
    case u'C':
        return {Kind::C, c};
    default:
        return {Kind::Literal, c};
    }
}

bool letterMatches(Token token, char16_t typed)
{
    const char16_t f = folded(typed);
    switch (token.kind) {
    case Kind::Literal:
        return f == folded(token.letter);
    case Kind::TwoWay:
        return f == u'a' || f == u'e';
    case Kind::FourWay:
        return f == u'i' || f == u'u';
    case Kind::D:
        return f == u'd' || f == u't';
    case Kind::C:
        return f == u'c';
    }
    return false;
}

// Whether the letters of the pattern (without its optional first letter when that is left out)
// end the word; and, when they do, whether their vowels agree inside the suffix and at its start.
bool endsWith(std::u16string_view word, std::u16string_view pattern, Match& match)
{
    if (pattern.size() >= word.size())
        return false;
    const std::size_t start = word.size() - pattern.size();
    bool first = true;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const Token token = tokenOf(pattern[i]);
        const char16_t typed = word[start + i];
        if (!letterMatches(token, typed))
            return false;
        if (token.kind != Kind::TwoWay && token.kind != Kind::FourWay)
            continue;
        const char16_t previous = lastVowel(word.substr(0, start + i));
        const bool agrees = token.kind == Kind::TwoWay ? agreesTwoWay(previous, typed)
                                                       : agreesFourWay(previous, typed);
        // The first harmonic vowel of a suffix that has no fixed vowel before it follows the stem.
        const bool atStart = first && !isVowel(lastVowel(pattern.substr(0, i)));
        first = false;
        if (agrees)
            continue;
        if (!atStart)
            return false;
        match.harmonious = false;
    }
    match.length = pattern.size();
    match.startsWithVowel = isVowel(word[start]);
    return true;
}

} // namespace

std::span<const Suffix> all()
{
    return kSuffixes;
}

std::vector<Match> matches(const Suffix& suffix, std::u16string_view word)
{
    std::vector<Match> found;
    const std::u16string_view pattern = suffix.pattern;
    if (pattern.size() > 3 && pattern[0] == u'(' && pattern[2] == u')') {
        const char16_t optional = pattern[1];
        const bool optionalVowel = optional == u'I' || optional == u'A';
        const std::u16string_view rest = pattern.substr(3);
        const std::u16string withOptional = std::u16string(1, optional) + std::u16string(rest);
        // The optional letter is there after a consonant when it is a vowel, after a vowel when
        // it is a buffer consonant.
        for (const bool present : {true, false}) {
            Match match;
            if (!endsWith(word, present ? std::u16string_view(withOptional) : rest, match))
                continue;
            const bool afterVowel = isVowel(word[word.size() - match.length - 1]);
            if (present != (optionalVowel ? !afterVowel : afterVowel))
                continue;
            match.buffered = present && !optionalVowel;
            found.push_back(match);
        }
        return found;
    }
    Match match;
    if (endsWith(word, pattern, match))
        found.push_back(match);
    return found;
}

} // namespace Suffixes
