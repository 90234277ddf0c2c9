#include "text/StemCandidates.h"

#include "text/Pronouns.h"
#include "text/Suffixes.h"
#include "text/TurkishLetters.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace StemCandidates {
namespace {

using namespace TurkishLetters;
using Suffixes::Categories;

// A word longer than this is no inflected word; it is not taken apart.
constexpr std::size_t MaxWordLength = 40;
// Suffixes taken off one word at most.
constexpr int MaxSuffixes = 6;

constexpr int SuffixCost = 10;
// A derivation makes another word, which a dictionary mostly prints by itself: reading a word as
// derived (ağa-cı) is less likely than as inflected (ağac-ı, ağaç).
constexpr int DerivationCost = 5;
constexpr int LetterCost = 1;
constexpr int SoundChangeCost = 3;
constexpr int DisharmonyCost = 6;
// A dropped vowel and a softened consonant together (kayıt, kaydı) are rarer than either alone.
constexpr int TwoSoundChangesCost = 6;
// A bare verb stem is the imperative, which takes no suffix; it costs less than any suffix, as a
// word typed alone is likelier a verb's stem (izle) than an inflection (iz-le).
constexpr int ImperativeCost = SuffixCost / 2;
// A pronoun is read before another word of the same letters: the pronouns are among the commonest
// words (ona: o before on; sizin: siz-in before sızı-n).
constexpr int PronounBonus = LetterCost;

bool isConsonant(char16_t c)
{
    return !isVowel(c) && c != u' ' && c != u'-' && c != u'\'';
}

// The consonant that a stem ends with before a vowel softened: p, ç, t, k.
char16_t hardened(std::u16string_view stem)
{
    switch (folded(stem.back())) {
    case u'b':
        return u'p';
    case u'c':
        return stem.back() == u'ç' ? 0 : u'ç';
    case u'd':
        return u't';
    case u'g':
        // ğ comes from k after a vowel, g from k after n (renk, rengi).
        if (stem.back() == u'ğ' || stem.size() < 2 || isVowel(stem[stem.size() - 2]) ||
            stem[stem.size() - 2] == u'n')
            return u'k';
        return 0;
    default:
        return 0;
    }
}

// What a suffix was added to, in one of the forms that it may have had.
struct Left {
    std::u16string text;
    int cost;
    // Its last consonant hardened again (kitab-, kitap).
    bool hardened = false;
};

bool before(const Candidate& a, const Candidate& b)
{
    return std::tie(a.loose, a.cost, a.form) < std::tie(b.loose, b.cost, b.form);
}

class Analysis {
public:
    std::vector<Candidate> run(std::u16string_view word)
    {
        // A proper name's suffixes follow an apostrophe (Ankara'da), which marks the stem.
        const std::size_t apostrophe = word.find_first_of(u"'\u2019");
        if (apostrophe != std::u16string_view::npos && apostrophe > 0)
            add(std::u16string(word.substr(0, apostrophe)),
                SuffixCost + LetterCost * int(word.size() - apostrophe - 1), false, Suffixes::Case);
        else
            whole(std::u16string(word));
        std::vector<Candidate> out;
        out.reserve(m_best.size());
        for (auto& [form, candidate] : m_best)
            out.push_back(candidate);
        std::sort(out.begin(), out.end(), before);
        return out;
    }

private:
    void add(const std::u16string& form, int cost, bool loose, Categories taken,
             bool pronoun = false)
    {
        const Candidate candidate{form, cost, loose, taken, pronoun};
        auto [at, inserted] = m_best.try_emplace(form, candidate);
        if (!inserted && before(candidate, at->second))
            at->second = candidate;
    }

    // The word as a whole: a bare verb stem, an irregular pronoun, or a word with suffixes.
    void whole(const std::u16string& word)
    {
        if (lastVowel(word) != 0) {
            for (const char16_t vowel : twoWayAfter(lastVowel(word)))
                add(word + u'm' + vowel + u'k', ImperativeCost, false, Suffixes::ClosingVerbForm);
        }
        const std::u16string pronoun = Pronouns::ofIrregular(word);
        if (!pronoun.empty())
            add(pronoun, SuffixCost, false, Suffixes::Case, true);
        strip(word, ~Categories(0), 0, false, 0, 0);
    }

    // A stem left once a suffix of the category `last` is taken off, in the forms that it may
    // have in a dictionary.
    void stems(const Left& left, Categories allowed, const Suffixes::Match& match, bool loose,
               Categories taken, Suffixes::Category last)
    {
        const std::u16string& stem = left.text;
        std::vector<std::pair<std::u16string, int>> forms{{stem, left.cost}};
        const std::size_t n = stem.size();
        if (match.startsWithVowel && n >= 2 && isConsonant(stem[n - 1])) {
            // A doubled consonant stands single at the word's end (hakkı, hak).
            if (folded(stem[n - 1]) == folded(stem[n - 2]))
                forms.push_back({stem.substr(0, n - 1), left.cost + SoundChangeCost});
            // A high vowel between the last two consonants drops before a vowel (burnu, burun);
            // most such stems keep their last consonant as it is (vakit, vakti), a few soften it
            // too (kayıt, kaydı), which is read only before a case or a third person's possessive.
            const char16_t before = lastVowel(stem);
            const bool dropsHere =
                !left.hardened || last == Suffixes::Case || last == Suffixes::ThirdPossessive;
            if (isConsonant(stem[n - 2]) && before != 0 && dropsHere) {
                std::u16string restored = stem;
                restored.insert(n - 1, 1, fourWayAfter(before));
                forms.push_back({restored, left.cost + SoundChangeCost +
                                               (left.hardened ? TwoSoundChangesCost : 0)});
            }
        }
        // A pronoun before its cases and plural, with the n of o, bu and şu (onu, bunlar).
        if ((allowed & Suffixes::NounStem) &&
            (last == Suffixes::Case || last == Suffixes::Plural)) {
            const std::u16string pronoun = Pronouns::ofStem(stem);
            if (!pronoun.empty())
                add(pronoun, left.cost - PronounBonus, loose, taken, true);
        }
        // ye- and de- raise their e before a buffer y (yiyecek, diyen).
        if (match.buffered && n == 2 && isConsonant(stem[0]) && folded(stem[1]) == u'i')
            forms.push_back({stem.substr(0, 1) + u'e', left.cost + SoundChangeCost});

        for (const auto& [form, cost] : forms) {
            // Nouns borrowed from other languages may break harmony (saat, saatler); verbs do not.
            if (allowed & Suffixes::NounStem)
                add(form, cost + (match.harmonious ? 0 : DisharmonyCost),
                    loose || !match.harmonious, taken);
            if ((allowed & Suffixes::VerbStem) && match.harmonious) {
                for (const char16_t vowel : twoWayAfter(lastVowel(form)))
                    add(form + u'm' + vowel + u'k', cost, loose, taken);
            }
        }
    }

    void strip(const std::u16string& word, Categories allowed, int cost, bool loose,
               Categories taken, int depth)
    {
        if (depth == MaxSuffixes)
            return;
        for (const Suffixes::Suffix& suffix : Suffixes::all()) {
            if (!(allowed & suffix.category))
                continue;
            // The question particle is written apart; written together it is a slip.
            const bool looser = loose || suffix.category == Suffixes::Question;
            const Categories takenNow = taken | suffix.category;
            for (const Suffixes::Match& match : Suffixes::matches(suffix, word)) {
                const std::u16string rest = word.substr(0, word.size() - match.length);
                const int next = cost + SuffixCost + LetterCost * int(match.length) +
                                 (suffix.category == Suffixes::Derivation ? DerivationCost : 0);
                for (const Left& left : leftForms(rest, word[rest.size()], suffix, match, next)) {
                    stems(left, suffix.follows, match, looser, takenNow, suffix.category);
                    // A suffix may break harmony only with the stem itself.
                    if (match.harmonious)
                        strip(left.text, suffix.follows, left.cost, looser, takenNow, depth + 1);
                }
            }
        }
    }

    // What a suffix was added to: as left, with its softened consonant hardened again, and before
    // -Iyor with the vowel that it took.
    static std::vector<Left> leftForms(const std::u16string& rest, char16_t suffixStart,
                                       const Suffixes::Suffix& suffix, const Suffixes::Match& match,
                                       int cost)
    {
        std::vector<Left> forms{{rest, cost}};
        if (match.startsWithVowel && isConsonant(rest.back())) {
            if (const char16_t hard = hardened(rest))
                forms.push_back(
                    {rest.substr(0, rest.size() - 1) + hard, cost + SoundChangeCost, true});
        }
        if (suffix.takesStemVowel && isConsonant(rest.back())) {
            for (const char16_t vowel : twoWayAfter(lastVowel(rest)))
                forms.push_back({rest + vowel, cost});
            // A stem that ends in a high vowel keeps it (okuyor, oku-).
            forms.push_back({rest + suffixStart, cost});
        }
        return forms;
    }

    std::unordered_map<std::u16string, Candidate> m_best;
};

} // namespace

std::vector<Candidate> of(QStringView word)
{
    const std::u16string letters = normalized(word);
    if (letters.empty() || letters.size() > MaxWordLength)
        return {};
    return Analysis().run(letters);
}

} // namespace StemCandidates
