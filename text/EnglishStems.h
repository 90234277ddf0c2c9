#pragma once

#include "text/HunspellDictionary.h"
#include "text/WordStems.h"

// The dictionary forms of an inflected English word (books: book, ran: run, children: child,
// better: good): first the irregular forms (EnglishIrregulars); then the forms that the regular
// endings leave when taken off by English spelling (stopped: stop, hoping: hope, studies: study,
// bigger: big), those that Hunspell's English dictionary knows as words; then the stems that its
// affixes give (quickly: quick), which read a doubled consonant or a dropped e less well (hoping:
// hop) and miss the forms that it lists as words of their own (running). A possessive 's is taken
// off first. Without Hunspell's dictionary, a word has no stems.
class EnglishStems : public WordStems {
public:
    // The path of Hunspell's dictionary without its suffixes (HunspellDictionary).
    explicit EnglishStems(QString dictionaryPath);

    // The stems by Hunspell's installed American English dictionary, one for the process.
    static const EnglishStems& installed();

    QStringList of(const QString& word) const override;

private:
    HunspellDictionary m_dictionary;
};
