#pragma once

#include <string>
#include <string_view>

// The pronouns whose declension the suffixes alone do not give: o, bu and şu take an n before
// their suffixes (ona, bunlar, şundan), and ben and sen have the datives bana and sana. Words as
// TurkishLetters::normalized gives them; the forms returned keep the letters typed.
namespace Pronouns {

// The pronoun that a stem left by taking off a case or the plural stands for (on: o), or nothing.
std::u16string ofStemWithN(std::u16string_view stem);
// The pronoun that a whole word is an irregular form of (bana: ben), or nothing.
std::u16string ofIrregular(std::u16string_view word);

} // namespace Pronouns
