#pragma once

#include <QString>
#include <QStringList>

class HeadwordLookup;
class WordCounts;

// A forgiving lookup of a typed word among the headwords of one dictionary: it proposes only
// headwords of that dictionary, best first. First the word itself in any letter case; then the
// headwords that have its letters with marks that it leaves out (isik: ışık); then the dictionary
// forms that it is a regular inflection of (kitaplarımızdan: kitap), the likeliest analysis first;
// then the headwords that differ from it in the marks in other ways (kitabı: kitabi);
// only when none of these is a headword, the headwords one typing error away from it (kitpa:
// kitap): one letter more, less, changed, or two neighbours swapped; last, the forms of a loose
// analysis (StemCandidates::Candidate::loose).
namespace Suggestions {

// At most limit headwords, each once. Where two proposals are alike, the one that occurs more often
// in the counted text comes first.
QStringList of(const HeadwordLookup& headwords, const QString& word, int limit,
               const WordCounts* counts = nullptr);

// Whether a headword is the word itself in some letter case, as the first proposals are.
bool isSameWord(const QString& headword, const QString& word);

} // namespace Suggestions
