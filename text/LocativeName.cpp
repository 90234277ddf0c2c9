/*
 * Builds the locative from the lower-case name but appends it to the name as typed. It checks for
 * a compound ending in a possessive vowel, picks t or d by the last letter, then a or e by the
 * last vowel found scanning backwards. Example: «tarvenik» ends in k and its last vowel is i,
 * giving 't and e, so «Tarvenik'te».
 */
#include "text/LocativeName.h"

#include "text/TurkishText.h"

namespace LocativeName {

namespace {

bool isBackVowel(QChar letter)
{
    return QStringView(u"aıouâûÂÛ").contains(letter);
}

bool isFrontVowel(QChar letter)
{
    return QStringView(u"eiöüîÎ").contains(letter);
}

// Whether the last vowel of a lower-case word is a back one; false without a vowel.
bool endsBack(const QString& word)
{
    // The scan stops at the first vowel of either kind, so the consonants after it do not matter.
    for (qsizetype i = word.size() - 1; i >= 0; --i) {
        if (isBackVowel(word[i]))
            return true;
        if (isFrontVowel(word[i]))
            return false;
    }
    return false;
}

} // namespace

QString of(const QString& name)
{
    const QString lower = TurkishText::lower(name);
    if (lower.isEmpty())
        return name;
    // section with -1 keeps the text after the last " - ", or the whole name when there is none.
    const QString lastPart = TurkishText::trimmed(lower.section(QStringLiteral(" - "), -1));
    const QChar last = lower.back();
    const bool possessive =
        lastPart.contains(QLatin1Char(' ')) && QStringView(u"ıiuü").contains(last);
    QString suffix = QStringLiteral("'");
    if (possessive)
        suffix += QLatin1Char('n');
    suffix += QStringView(u"fstkçşhp").contains(last) ? QLatin1Char('t') : QLatin1Char('d');
    suffix += endsBack(lower) ? QLatin1Char('a') : QLatin1Char('e');
    return name + suffix;
}

} // namespace LocativeName
