#pragma once

#include <string>
#include <string_view>

// The personal and demonstrative pronouns, a closed class of the commonest words, with what the
// suffixes alone do not give of their declension: o, bu and şu take an n before their suffixes
// (ona, bunlar, şundan), and ben and sen have the datives bana and sana. Words as
// TurkishLetters::normalized gives them; the forms returned keep the letters typed.
namespace Pronouns {

// The pronoun that a stem left by taking off a case or the plural stands for (on: o; siz: siz),
// or nothing.
std::u16string ofStem(std::u16string_view stem);
// The pronoun that a whole word is an irregular form of (bana: ben), or nothing.
std::u16string ofIrregular(std::u16string_view word);

} // namespace Pronouns
