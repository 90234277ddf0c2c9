#pragma once

#include <QString>
#include <QStringList>

class HeadwordLookup;
class WordCounts;
class WordStems;

// A forgiving lookup of a typed word among the headwords of one dictionary: it proposes only
// headwords of that dictionary, best first. First the word itself in any letter case; then a
// declined pronoun (ona: o); then the headwords that have its letters with marks that it leaves
// out (isik: ışık); then a compound written together or apart (tamsayı: tam sayı); in a dictionary
// of another language, the stems that its grammar gives (Sources::stems); then the dictionary
// forms that it is a regular inflection of (kitaplarımızdan: kitap), the likeliest analysis first;
// then the headwords that differ from it in the marks in other ways (kitabı: kitabi);
// only when none of these is a headword, the headwords one typing error away from it (kitpa:
// kitap): one letter more, less, changed, or two neighbours swapped; last, the forms of a loose
// analysis (StemCandidates::Candidate::loose).
namespace Suggestions {

// What a lookup may draw on beside the headwords.
struct Sources {
    // The stems of a word by the grammar of the headwords' language, when it is not Turkish.
    const WordStems* stems = nullptr;
    // How often words occur in a text of the language: of two alike proposals, the commoner
    // comes first.
    const WordCounts* counts = nullptr;
};

// At most limit headwords, each text once.
QStringList of(const HeadwordLookup& headwords, const QString& word, int limit,
               const Sources& sources = {});

// Whether a headword is the word itself in some letter case, as the first proposals are.
bool isSameWord(const QString& headword, const QString& word);

} // namespace Suggestions
