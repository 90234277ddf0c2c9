#pragma once

#include "text/HunspellDictionary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Checks the Turkish headwords of the sample against Hunspell's Turkish dictionary and mends the
// slips that the source's typing and text recognition made in them.
namespace SampleDb {

// How a headword reads, from best to worst; a headword reads as its worst word.
enum class Spelling {
    // Every word is Turkish as Hunspell knows it.
    Sound,
    // A word was mended into the one Turkish word that its slip allows.
    Repaired,
    // A word Hunspell does not know, kept as a name or abbreviation ("Zulu", "ABD"), a foreign
    // word ("sombrero"), an old spelling with a circumflex ("hikâye") or a word made of two
    // Turkish words ("hamamböceği").
    Name,
    Foreign,
    OldSpelling,
    Compound,
    // A word Hunspell does not know and that no mending and no reason to keep explains.
    Unknown,
    // An unknown word that shows slips of text recognition no mending undid: a capital after a
    // small letter ("kahramanIık"), an "l" between consonants where Turkish has "ı"
    // ("basılmlş"), a letter thrice; or an unknown word of one or two letters ("ın").
    Garbled,
};

struct SpeltHeadword {
    QString text;
    Spelling spelling = Spelling::Sound;
};

// The words a slip may hide: the word with up to `changes` of its letters changed, the fewest
// changes first. The changes are the Turkish marks left off or put on wrongly (o ö, u ü, s ş,
// c ç, g ğ, i ı), the dot of a name's capital İ, and the slips of text recognition: "l" for "ı",
// a capital "I" inside a word for "l" or "ı", "rn" for "m". A word with a capital first letter
// is a name: only its first letter may change. Each list holds the words made with the same
// number of changes.
QList<QStringList> mendings(const QString& word, int changes);

class HeadwordSpelling {
public:
    // Reads tr_TR and en_US from the folder; throws EngineError when one is missing.
    explicit HeadwordSpelling(const QString& hunspellDir);

    // The headword with its words mended, read as its worst word; each word is checked once.
    SpeltHeadword check(const QString& headword);
    // Whether Hunspell knows the word only with a suffix on another word.
    bool isOnlyInflected(const QString& word) const { return m_turkish.knowsOnlyInflected(word); }

private:
    SpeltHeadword checkWord(const QString& word) const;
    std::optional<QString> mended(const QString& word) const;
    bool isCompound(const QString& word) const;

    HunspellDictionary m_turkish;
    HunspellDictionary m_english;
    QHash<QString, SpeltHeadword> m_words;
};

} // namespace SampleDb
