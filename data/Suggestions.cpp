/*
 * Builds a ranked list of headwords to suggest for a typed word. The word is trimmed and folded,
 * and headwords whose folded form equals it are proposed first. Headwords reached through the stem
 * candidates of the word come next, ranked by the candidate's cost. Only when neither finds
 * anything are forms one typing error away tried. Proposals keeps one Order per headword rank, the
 * smallest of those it was given, and best() sorts them and returns the first texts up to the
 * limit.
 */
#include "data/Suggestions.h"

#include "data/FoldedHeadwords.h"
#include "data/HeadwordIndex.h"
#include "data/StemCandidates.h"
#include "data/TurkishFolding.h"
#include "data/TurkishLetters.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using TurkishFolding::Rule;

// A word longer than this is looked up as it folds, without typing errors.
constexpr std::size_t MaxTypoLength = 40;

// Declaration order is the ranking: Order compares as a tuple, so every SameWord proposal sorts
// before any SameLetters one, and Typo comes last.
enum class Tier { SameWord, SameLetters, Inflection, Typo };

// The order of a proposal: tier, cost of its analysis, whether the headword has the letters of
// the analysis as typed, and last the headword's alphabetical rank.
using Order = std::tuple<Tier, int, bool, std::uint32_t>;

QString textOf(const HeadwordIndex& headwords, std::uint32_t rank)
{
    return headwords.headword(rank);
}

// The texts count as the same word when they fold equal under either rule, so a match under the
// Like rule or the Turkish rule is enough.
bool sameInSomeCase(const QString& a, const QString& b)
{
    return TurkishFolding::fold(a, Rule::Like) == TurkishFolding::fold(b, Rule::Like) ||
           TurkishFolding::fold(a, Rule::Turkish) == TurkishFolding::fold(b, Rule::Turkish);
}

// Drops code units up to 32 (space and control characters) from both ends only; a word of nothing
// but these becomes empty, and of() then returns no suggestions.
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

// The forms one typing error away from a folded word.
std::vector<std::u16string> oneEditAway(const std::u16string& word)
{
    // Only these 26 letters are inserted or substituted, so no form with any other letter is
    // generated.
    static constexpr std::u16string_view letters = u"abcdefghijklmnopqrstuvwxyz";
    std::vector<std::u16string> forms;
    // The loop runs to i == size so that letters are also inserted after the last one;
    // substitutions, removals and swaps check i against the size themselves.
    for (std::size_t i = 0; i <= word.size(); ++i) {
        for (const char16_t letter : letters) {
            std::u16string inserted = word;
            inserted.insert(i, 1, letter);
            forms.push_back(std::move(inserted));
            // A letter is not substituted by itself, which would give back the word. Insertions
            // can still repeat a form: "a" inserted before or after the "a" of "ab" gives "aab"
            // twice, and Proposals absorbs the repeat.
            if (i < word.size() && word[i] != letter) {
                std::u16string changed = word;
                changed[i] = letter;
                forms.push_back(std::move(changed));
            }
        }
        if (i < word.size()) {
            std::u16string removed = word;
            removed.erase(i, 1);
            // Removing the only letter of a one-letter word would leave an empty form, so it is
            // skipped.
            if (!removed.empty())
                forms.push_back(std::move(removed));
        }
        // Swapping two equal neighbours would give back the word. In all, a word of 3 letters
        // gives at most 104 insertions, 75 substitutions, 3 removals and 2 swaps: 184 forms.
        if (i + 1 < word.size() && word[i] != word[i + 1]) {
            std::u16string swapped = word;
            std::swap(swapped[i], swapped[i + 1]);
            forms.push_back(std::move(swapped));
        }
    }
    return forms;
}

class Proposals {
public:
    void add(std::uint32_t rank, Order order)
    {
        // A headword reached by several routes keeps the smallest of its orders, so it is ranked
        // by its best route.
        auto [at, inserted] = m_orders.try_emplace(rank, order);
        if (!inserted)
            at->second = std::min(at->second, order);
    }

    bool empty() const { return m_orders.empty(); }

    QStringList best(const HeadwordIndex& headwords, int limit) const
    {
        std::vector<std::pair<Order, std::uint32_t>> sorted;
        for (const auto& [rank, order] : m_orders)
            sorted.emplace_back(order, rank);
        // Ranks are unique in the map, and the rank is also the last field of Order, so the sort
        // has no ties.
        std::sort(sorted.begin(), sorted.end());
        QStringList out;
        for (const auto& [order, rank] : sorted) {
            // The limit is checked before each append, so the list never holds more than limit
            // texts.
            if (out.size() == limit)
                break;
            out.append(textOf(headwords, rank));
        }
        return out;
    }

private:
    std::map<std::uint32_t, Order> m_orders;
};

} // namespace

namespace Suggestions {

QStringList of(const FoldedHeadwords& index, const QString& typed, int limit)
{
    const QString word = trimmedWord(typed);
    // A limit of zero or less gives an empty list before any lookup is made.
    if (word.isEmpty() || limit <= 0)
        return {};
    const HeadwordIndex& headwords = index.headwords();
    const std::u16string folded = TurkishLetters::foldedWord(word);
    Proposals proposals;

    for (const std::uint32_t rank : index.ranksOf(folded)) {
        const Tier tier =
            sameInSomeCase(textOf(headwords, rank), word) ? Tier::SameWord : Tier::SameLetters;
        proposals.add(rank, {tier, 0, false, rank});
    }
    for (const StemCandidates::Candidate& candidate : StemCandidates::of(word)) {
        for (const std::uint32_t rank : index.ranksOf(TurkishLetters::folded(candidate.form))) {
            const bool asTyped =
                TurkishLetters::normalized(textOf(headwords, rank)) == candidate.form;
            // Stored negated, because false sorts before true: at equal cost, {Inflection, 1,
            // false, r} comes before {Inflection, 1, true, r'}, so a headword whose letters match
            // the candidate as typed leads.
            proposals.add(rank, {Tier::Inflection, candidate.cost, !asTyped, rank});
        }
    }
    // Typos are tried only when nothing else was found, and only up to 40 folded letters, which
    // bounds the forms at 26·41 + 25·40 + 40 + 39 = 2145.
    if (proposals.empty() && folded.size() <= MaxTypoLength) {
        for (const std::u16string& form : oneEditAway(folded)) {
            for (const std::uint32_t rank : index.ranksOf(form))
                proposals.add(rank, {Tier::Typo, 0, false, rank});
        }
    }
    return proposals.best(headwords, limit);
}

} // namespace Suggestions
