#pragma once

#include "text/Suffixes.h"

#include <QString>

#include <string>
#include <vector>

// The dictionary forms that an inflected Turkish word may come from, found by taking its
// suffixes off from the right (Suffixes) and undoing the sound changes that they cause at the
// stem: a softened last consonant (kitabı, kitap), a dropped vowel (burnu, burun), a doubled
// consonant (hakkı, hak), the stem vowel that -Iyor takes (istiyor, iste-) and the raised e of ye-
// and de- (yiyecek). A verb's stem is given as its infinitive (gelmek), as a dictionary prints it.
// The suffixes of a proper name follow an apostrophe (Ankara'dan), which gives its stem at once.
namespace StemCandidates {

struct Candidate {
    // In the letters of the typed word: TurkishLetters::normalized, with the restored letters.
    std::u16string form;
    // How far-fetched the analysis is: more and longer suffixes and more sound changes cost more.
    int cost = 0;
    // Whether the analysis reads the word as Turkish spelling has it only as an exception or a
    // slip: a stem that breaks vowel harmony, as some borrowed nouns do (saatler), or the question
    // particle written together with the word (kitapmı).
    bool loose = false;
    // The categories of the suffixes that the analysis takes off (Suffixes::Category).
    Suffixes::Categories taken = 0;
    // Whether the analysis reads a declined pronoun (Pronouns): bunu, bu; sizi, siz.
    bool pronoun = false;
};

// The candidates of a word, each form once in its likeliest analysis: the regular analyses before
// the loose ones, the cheapest first. The word itself is not among them.
std::vector<Candidate> of(QStringView word);

} // namespace StemCandidates
