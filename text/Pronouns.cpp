/*
 * Compares a word with short folded lists through TurkishLetters::folded, so a typed word matches
 * whether it has Turkish or ASCII letters. The pronoun returned is built from the letters that
 * were typed. ofStem drops the n of o, bu and şu and returns a personal pronoun as it stands.
 * ofIrregular keeps the first typed letter of bana or sana and takes the rest from ben or sen.
 */
#include "text/Pronouns.h"

#include "text/TurkishLetters.h"

#include <array>

namespace Pronouns {
namespace {

// Folded, as ASCII typing writes them.
constexpr std::array kStemsWithN{std::u16string_view(u"on"), std::u16string_view(u"bun"),
                                 std::u16string_view(u"sun")};
constexpr std::array kPersonal{std::u16string_view(u"ben"), std::u16string_view(u"sen"),
                               std::u16string_view(u"biz"), std::u16string_view(u"siz")};

struct Irregular {
    std::u16string_view form;
    std::u16string_view pronoun;
};

constexpr std::array kIrregular{Irregular{u"bana", u"ben"}, Irregular{u"sana", u"sen"}};

bool isOneOf(std::u16string_view word, std::u16string_view folded)
{
    return TurkishLetters::folded(word) == folded;
}

} // namespace

std::u16string ofStem(std::u16string_view stem)
{
    for (const std::u16string_view withN : kStemsWithN) {
        if (isOneOf(stem, withN))
            return std::u16string(stem.substr(0, stem.size() - 1));
    }
    for (const std::u16string_view personal : kPersonal) {
        if (isOneOf(stem, personal))
            return std::u16string(stem);
    }
    return {};
}

std::u16string ofIrregular(std::u16string_view word)
{
    for (const Irregular& irregular : kIrregular) {
        if (isOneOf(word, irregular.form))
            return std::u16string(word.substr(0, 1)) + std::u16string(irregular.pronoun.substr(1));
    }
    return {};
}

} // namespace Pronouns
