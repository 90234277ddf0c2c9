#pragma once

#include "programs/sampledb/Reversal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SampleDb {

class HeadwordSpelling;

// A Turkish-English entry before it becomes a row: its own lines from the Turkish-English source
// and the English words that the English-Turkish entries turned around give it.
struct TurkishEntry {
    QString headword;
    QString partOfSpeech;
    QString pronunciation;
    QStringList own;
    QList<EnglishGroup> groups;
};

// What checking the headwords against Hunspell did to the entries.
struct SpellingCount {
    // Entries whose headword was mended and taken by no other entry.
    int repaired = 0;
    // Entries that went into the entry of their mended headword, or of the headword that they
    // are a slip of.
    int merged = 0;
    // Entries kept with a headword that Hunspell does not know, by the reason to keep them.
    int names = 0;
    int foreign = 0;
    int oldSpellings = 0;
    int compounds = 0;
    // Entries kept with a word that nothing explains but that is no evident slip either: the
    // source's rare and learned words ("rododendron", "muzmin").
    int unknown = 0;
    // Entries left out: a headword with a garbled word.
    int dropped = 0;
};

// Adds the other entry's lines and English words to the entry, and its part of speech and
// pronunciation where the entry has none.
void mergeEntry(TurkishEntry& into, const TurkishEntry& from);

// Mends the entries' headwords, merging an entry into the one whose headword its mended headword
// is. An entry whose headword stays unknown goes into the one entry akin to it whose sound
// headword is one letter away from it: an entry that shares an English word with it, or whose
// headword the source gives beside it ("rotate: dömek, eksen üzerinde dönmek"). Without such an
// entry it is left out when garbled, kept otherwise. An entry whose one-word headword Hunspell
// knows only as another word with a suffix ("bolüm" as "bol" with "-üm") goes likewise into the
// akin entry whose headword a mending of it gives ("bölüm"). The entries keep their order; the
// result does not depend on anything but the entries and the dictionaries.
SpellingCount respell(QList<TurkishEntry>& entries, HeadwordSpelling& spelling);

} // namespace SampleDb
