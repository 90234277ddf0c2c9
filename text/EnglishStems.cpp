#include "text/EnglishStems.h"

#include "text/EnglishIrregulars.h"

#include <utility>

namespace {

bool isVowel(QChar letter)
{
    return QStringView(u"aeiou").contains(letter);
}

// Whether a stem ends in one vowel and a consonant that an ending doubles after it (stop,
// stopped), so that an ending found on it undoubled more likely took off an e (hoping, hope).
bool endsAsDoubling(QStringView stem)
{
    if (stem.size() < 3)
        return false;
    const QChar last = stem.back();
    return !isVowel(last) && !QStringView(u"wxy").contains(last) &&
           isVowel(stem.at(stem.size() - 2)) && !isVowel(stem.at(stem.size() - 3));
}

// The forms that a word may have been before an ending that begins with a vowel (-ed, -ing, -er,
// -est) was put on: the stem with a doubled consonant made single (stopp-ed), or with the e that
// the ending dropped (hop-ed), or as it is; the likeliest first. A word may end in a double s, l, f
// or z of its own (pass-ed, fall-ing) more often than an ending doubles them.
QStringList beforeVowelEnding(const QString& stem)
{
    if (stem.size() < 2)
        return {};
    const qsizetype last = stem.size() - 1;
    if (stem.at(last) == stem.at(last - 1) && !isVowel(stem.at(last))) {
        if (QStringView(u"slfz").contains(stem.at(last)))
            return {stem, stem.left(last)};
        return {stem.left(last), stem};
    }
    const QString withE = stem + u'e';
    return endsAsDoubling(stem) ? QStringList{withE, stem} : QStringList{stem, withE};
}

// The forms that the regular endings of English leave when taken off a lower-case word, by its
// spelling rules, the likeliest first; not all of them words.
QStringList withoutRegularEnding(const QString& word)
{
    QStringList forms;
    // A form of one letter is no stem: as, is.
    const auto replace = [&](QStringView ending, QStringView by) {
        if (word.size() > ending.size() && word.endsWith(ending) &&
            word.size() - ending.size() + by.size() > 1)
            forms.append(word.chopped(ending.size()).append(by));
    };
    const auto before = [&](QStringView ending) {
        if (word.size() > ending.size() + 1 && word.endsWith(ending))
            forms.append(beforeVowelEnding(word.chopped(ending.size())));
    };
    // Plurals and the third person: -ies of -y, -s, -es.
    replace(u"ies", u"y");
    if (!word.endsWith(u"ss"))
        replace(u"s", u"");
    replace(u"es", u"");
    // The past and the participles: -ied of -y, -ed; -ying of -ie, -ing.
    replace(u"ied", u"y");
    before(u"ed");
    replace(u"ying", u"ie");
    before(u"ing");
    // The comparative and the superlative: -ier and -iest of -y, -er, -est.
    replace(u"ier", u"y");
    replace(u"iest", u"y");
    before(u"er");
    before(u"est");
    // The plural of a compound of man (firemen).
    replace(u"men", u"man");
    return forms;
}

// A word without a possessive ending (the children's, the boys'), or the word itself.
QString withoutPossessive(const QString& word)
{
    for (const QStringView ending : {u"'s", u"\u2019s", u"'", u"\u2019"}) {
        if (word.size() > ending.size() && word.endsWith(ending))
            return word.chopped(ending.size());
    }
    return word;
}

} // namespace

EnglishStems::EnglishStems(QString dictionaryPath)
    : m_dictionary(std::move(dictionaryPath))
{
}

const EnglishStems& EnglishStems::installed()
{
    static const EnglishStems stems(QStringLiteral("/usr/share/hunspell/en_US"));
    return stems;
}

QStringList EnglishStems::of(const QString& typed) const
{
    if (!m_dictionary.isLoaded())
        return {};
    const QString lower = typed.toLower();
    const QString word = withoutPossessive(lower);
    QStringList stems;
    const auto add = [&](const QString& stem) {
        if (stem != lower && !stems.contains(stem))
            stems.append(stem);
    };
    add(word);
    for (const QString& base : EnglishIrregulars::basesOf(word))
        add(base);
    for (const QString& form : withoutRegularEnding(word)) {
        if (m_dictionary.knows(form))
            add(form);
    }
    for (const QString& stem : m_dictionary.stems(word))
        add(stem.toLower());
    return stems;
}
