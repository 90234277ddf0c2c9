#include "text/Suggestions.h"

#include "text/HeadwordLookup.h"
#include "text/StemCandidates.h"
#include "text/Suffixes.h"
#include "text/TurkishFolding.h"
#include "text/TurkishLetters.h"
#include "text/WordCounts.h"
#include "text/WordStems.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

namespace {

using TurkishFolding::Rule;

// A word longer than this is looked up as it folds, without typing errors.
constexpr std::size_t MaxTypoLength = 40;

// How far a headword's use in the counted text outweighs the letters and sound changes of its
// analysis: one step for each doubling of its count, up to about half a suffix, so that the
// commoner of two close analyses comes first (dosya+lar before dosyala+r) but never one with a
// suffix more.
constexpr int MaxUseBonus = 5;

int useBonus(std::uint32_t count)
{
    return std::min(int(std::bit_width(count)), MaxUseBonus);
}

// A declined pronoun spelt as typed is likelier than a headword with marks that the reader left
// out (sizi: siz, before sızı): the pronouns are the commonest words. A compound written together
// that the dictionary writes apart, or the other way round, is the same word. In a dictionary of
// another language, the stems by its grammar come before the Turkish analyses. A typing error is
// likelier than a loose analysis of an inflection, less likely than a regular one. A headword with
// other marks than those typed (kitabi for kitabı) comes after the inflections: a reader who types
// ı means it.
enum class Tier {
    SameWord,
    Pronoun,
    SameLetters,
    TogetherOrApart,
    Stem,
    Inflection,
    OtherMarks,
    Typo,
    LooseInflection
};
// The order of a proposal: tier; whether the headword has other letters than the word or its
// analysis as typed, when the word has a Turkish letter (a reader who types ğ means it); the cost
// of the analysis or typing error; whether the headword has other letters than typed, when the
// word has none (its reader may have no Turkish keyboard). Then the commoner word in the counted
// text, and last the headword's alphabetical rank.
using Order = std::tuple<Tier, bool, int, bool>;

Order orderOf(Tier tier, bool otherLetters, bool marksTyped, int cost)
{
    return {tier, marksTyped && otherLetters, cost, otherLetters};
}

bool sameInSomeCase(const QString& a, const QString& b)
{
    return TurkishFolding::fold(a, Rule::Like) == TurkishFolding::fold(b, Rule::Like) ||
           TurkishFolding::fold(a, Rule::Turkish) == TurkishFolding::fold(b, Rule::Turkish);
}

// Whether the headword has each letter as typed, or a marked letter where a plain one is typed
// (ışık for isik): the marks left out, none put in.
bool hasTheTypedLetters(const QString& headword, const QString& word)
{
    const std::u16string letters = TurkishLetters::normalized(headword);
    const std::u16string typed = TurkishLetters::normalized(word);
    if (letters.size() != typed.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != letters[i] &&
            (typed[i] >= 0x80 || TurkishLetters::folded(letters[i]) != typed[i]))
            return false;
    }
    return true;
}

bool isAscii(const QString& word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Which of the headwords of one folded form have the letters of an analysis as the reader means
// them: as typed, when the word has a Turkish letter. Typed without marks, it may lack them for
// want of a keyboard: it is then meant as the counted text spells it most often, and as typed
// when the text has none of them. A headword spelt as typed that the text seldom spells so is
// a slip of the source (onceki beside önceki).
std::vector<bool> spelledAsMeant(const HeadwordLookup& index,
                                 const std::vector<std::uint32_t>& ranks,
                                 const std::u16string& form, bool marksTyped,
                                 const WordCounts* counts)
{
    std::vector<bool> asTyped;
    std::vector<std::uint32_t> used;
    for (const std::uint32_t rank : ranks) {
        const std::u16string letters = TurkishLetters::normalized(index.headword(rank));
        asTyped.push_back(letters == form);
        used.push_back(counts ? counts->countOf(letters) : 0);
    }
    const std::uint32_t most = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
    if (marksTyped || most == 0)
        return asTyped;
    std::vector<bool> commonest;
    for (const std::uint32_t count : used)
        commonest.push_back(count == most);
    return commonest;
}

QString trimmedWord(const QString& word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && word.at(start).unicode() <= 32)
        ++start;
    while (end > start && word.at(end - 1).unicode() <= 32)
        --end;
    return word.mid(start, end - start);
}

// A form one typing error away from a word, and how likely that error is: two letters swapped
// keep every letter typed, so they are the likeliest.
struct Typo {
    std::u16string form;
    int cost;
};

// The forms one typing error away from a folded word.
std::vector<Typo> oneEditAway(const std::u16string& word)
{
    static constexpr std::u16string_view letters = u"abcdefghijklmnopqrstuvwxyz";
    std::vector<Typo> forms;
    for (std::size_t i = 0; i <= word.size(); ++i) {
        for (const char16_t letter : letters) {
            std::u16string inserted = word;
            inserted.insert(i, 1, letter);
            forms.push_back({std::move(inserted), 1});
            if (i < word.size() && word[i] != letter) {
                std::u16string changed = word;
                changed[i] = letter;
                forms.push_back({std::move(changed), 1});
            }
        }
        if (i < word.size()) {
            std::u16string removed = word;
            removed.erase(i, 1);
            if (!removed.empty())
                forms.push_back({std::move(removed), 1});
        }
        if (i + 1 < word.size() && word[i] != word[i + 1]) {
            std::u16string swapped = word;
            std::swap(swapped[i], swapped[i + 1]);
            forms.push_back({std::move(swapped), 0});
        }
    }
    return forms;
}

class Proposals {
public:
    void add(std::uint32_t rank, Order order)
    {
        auto [at, inserted] = m_orders.try_emplace(rank, order);
        if (!inserted)
            at->second = std::min(at->second, order);
    }

    bool hasBetterThan(Tier tier) const
    {
        return std::any_of(m_orders.begin(), m_orders.end(), [tier](const auto& entry) {
            return std::get<Tier>(entry.second) < tier;
        });
    }

    // Best first: within the inflections, a headword that is the plural of another proposal
    // (kitaplar of kitap) comes after the proposals that are not. A dictionary prints a noun in the
    // singular, so a plural headword is a set phrase. Other endings are not read so: a stem often
    // ends as a possessive or a case would (öğretmen, öğretme-n). So does a verbal noun of a verb
    // proposed beside it. An inflection's cost gives way a little to the use of its headword in
    // the counted text; of proposals alike, the word that the text uses more often comes first: a
    // source's slip (bolüm) is rare there.
    QStringList best(const HeadwordLookup& index, int limit, const WordCounts* counts) const
    {
        std::vector<std::tuple<Tier, bool, Order, std::uint32_t, std::uint32_t>> sorted;
        for (const auto& [rank, order] : m_orders) {
            const Tier tier = std::get<Tier>(order);
            const std::uint32_t count =
                counts ? counts->countOf(TurkishLetters::normalized(index.headword(rank))) : 0;
            Order weighed = order;
            bool formOfAnother = false;
            if (tier == Tier::Inflection) {
                std::get<int>(weighed) -= useBonus(count);
                formOfAnother =
                    isPluralOfAnother(index, rank) || isVerbalNounOfAnother(index, rank, counts);
            }
            sorted.emplace_back(tier, formOfAnother, weighed, UINT32_MAX - count, rank);
        }
        std::sort(sorted.begin(), sorted.end());
        QStringList out;
        for (const auto& entry : sorted) {
            if (out.size() == limit)
                break;
            // Rows that share a headword (meet the verb, meet the noun) give it once.
            const QString headword = index.headword(std::get<4>(entry));
            if (!out.contains(headword))
                out.append(headword);
        }
        return out;
    }

private:
    bool isPluralOfAnother(const HeadwordLookup& index, std::uint32_t rank) const
    {
        for (const StemCandidates::Candidate& stem : StemCandidates::of(index.headword(rank))) {
            if (stem.loose || stem.taken != Suffixes::Plural)
                continue;
            for (const std::uint32_t other : index.ranksOf(TurkishLetters::folded(stem.form))) {
                if (other == rank)
                    continue;
                const auto found = m_orders.find(other);
                if (found != m_orders.end() && std::get<Tier>(found->second) <= Tier::Inflection)
                    return true;
            }
        }
        return false;
    }

    // Whether the headword is the verbal noun in -mA of a verb that is another proposal and that
    // the counted text uses more (olma of olmak): a dictionary prints the verb.
    bool isVerbalNounOfAnother(const HeadwordLookup& index, std::uint32_t rank,
                               const WordCounts* counts) const
    {
        const std::u16string noun = TurkishLetters::normalized(index.headword(rank));
        if (!counts || !(noun.ends_with(u"ma") || noun.ends_with(u"me")))
            return false;
        const std::u16string verb = noun + u'k';
        if (counts->countOf(verb) <= counts->countOf(noun))
            return false;
        for (const std::uint32_t other : index.ranksOf(TurkishLetters::folded(verb))) {
            const auto found = m_orders.find(other);
            if (found != m_orders.end() && std::get<Tier>(found->second) <= Tier::Inflection &&
                TurkishLetters::normalized(index.headword(other)) == verb)
                return true;
        }
        return false;
    }

    std::map<std::uint32_t, Order> m_orders;
};

// The headwords that are the word itself with its marks as typed, left out or otherwise.
void addSpellings(Proposals& proposals, const HeadwordLookup& index, const QString& word,
                  const WordCounts* counts)
{
    const bool marksTyped = !isAscii(word);
    const auto countOf = [counts](const QString& text) {
        return counts ? counts->countOf(TurkishLetters::normalized(text)) : 0;
    };
    const std::uint32_t typedCount = countOf(word);
    const std::vector<std::uint32_t> ranks = index.ranksOf(TurkishLetters::foldedWord(word));
    std::uint32_t markedCount = 0;
    for (const std::uint32_t rank : ranks) {
        const QString headword = index.headword(rank);
        if (!sameInSomeCase(headword, word) && hasTheTypedLetters(headword, word))
            markedCount = std::max(markedCount, countOf(headword));
    }
    for (const std::uint32_t rank : ranks) {
        const QString headword = index.headword(rank);
        Tier tier = sameInSomeCase(headword, word)       ? Tier::SameWord
                    : hasTheTypedLetters(headword, word) ? Tier::SameLetters
                                                         : Tier::OtherMarks;
        bool otherLetters = headword != word;
        // A word that the counted text spells as typed more often than as the headword is meant
        // as typed (sizi, not sızı): the headword then has other marks than the reader's.
        if (tier == Tier::SameLetters && typedCount > countOf(headword))
            tier = Tier::OtherMarks;
        // Typed without marks, a headword so spelt that the text spells less often than with the
        // marks left out is meant with them (satır beside the source's satir): the two are then
        // alike, and the commoner comes first.
        if (tier == Tier::SameWord && !marksTyped && markedCount > typedCount) {
            tier = Tier::SameLetters;
            otherLetters = true;
        }
        proposals.add(rank, orderOf(tier, otherLetters, marksTyped, 0));
    }
}

// The headwords that are stems of the word by another language's grammar, likeliest first.
void addStems(Proposals& proposals, const HeadwordLookup& index, const QStringList& stems)
{
    for (int cost = 0; cost < stems.size(); ++cost) {
        const QString& stem = stems.at(cost);
        for (const std::uint32_t rank : index.ranksOf(TurkishLetters::foldedWord(stem))) {
            const bool asTyped = sameInSomeCase(index.headword(rank), stem);
            proposals.add(rank, orderOf(Tier::Stem, !asTyped, false, cost));
        }
    }
}

} // namespace

namespace Suggestions {

QStringList of(const HeadwordLookup& index, const QString& typed, int limit, const Sources& sources)
{
    const WordCounts* const counts = sources.counts;
    const QString word = trimmedWord(typed);
    if (word.isEmpty() || limit <= 0)
        return {};
    const std::u16string folded = TurkishLetters::foldedWord(word);
    const bool marksTyped = !isAscii(word);
    Proposals proposals;

    addSpellings(proposals, index, word, counts);
    // Written together, a compound that the dictionary writes apart; or apart, one that it writes
    // together.
    const std::u16string joined = HeadwordLookup::joined(folded);
    for (const std::uint32_t rank :
         joined == folded ? index.ranksWrittenApart(folded) : index.ranksOf(joined))
        proposals.add(rank, orderOf(Tier::TogetherOrApart, true, marksTyped, 0));
    if (sources.stems)
        addStems(proposals, index, sources.stems->of(word));
    for (const StemCandidates::Candidate& candidate : StemCandidates::of(word)) {
        const std::u16string stem = TurkishLetters::folded(candidate.form);
        const Tier tier = candidate.loose ? Tier::LooseInflection : Tier::Inflection;
        const std::vector<std::uint32_t> ranks = index.ranksOf(stem);
        const std::vector<bool> meant =
            spelledAsMeant(index, ranks, candidate.form, marksTyped, counts);
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            const bool pronoun =
                tier == Tier::Inflection && candidate.pronoun &&
                TurkishLetters::normalized(index.headword(ranks[i])) == candidate.form;
            proposals.add(ranks[i], orderOf(pronoun ? Tier::Pronoun : tier, !meant[i], marksTyped,
                                            candidate.cost));
        }
        for (const std::uint32_t rank : index.ranksWrittenApart(stem))
            proposals.add(rank, orderOf(tier, true, marksTyped, candidate.cost));
    }
    if (!proposals.hasBetterThan(Tier::Typo) && folded.size() <= MaxTypoLength) {
        for (const Typo& typo : oneEditAway(folded)) {
            for (const std::uint32_t rank : index.ranksOf(typo.form))
                proposals.add(rank, orderOf(Tier::Typo, false, marksTyped, typo.cost));
        }
    }
    return proposals.best(index, limit, counts);
}

bool isSameWord(const QString& headword, const QString& word)
{
    return sameInSomeCase(headword, trimmedWord(word));
}

} // namespace Suggestions
