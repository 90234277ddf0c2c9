#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Turns the English-Turkish dictionary around: each Turkish word or short phrase that translates
// an English entry becomes a Turkish headword whose description lists its English words.
namespace SampleDb {

// A Turkish word or short phrase read from a sense of an English entry, with the labels that
// qualify it in the source ("k. dili", "eski", "müz.").
struct TurkishWord {
    QString word;
    QStringList labels;

    bool operator==(const TurkishWord&) const = default;
};

// The Turkish words of one sense line of an English entry, its number removed. Labels at its
// start, in parentheses or not ("t. çürümek"), qualify every item. The gloss is the text before
// the first full stop or colon outside parentheses (after it come phrases and examples that mix
// both languages) and before a word derived from the English headword ("kısaltmak abbreviation
// kısaltma"). Its items, split at commas and semicolons, are kept when they read as a
// dictionary's headword: at most three words and 50 characters of letters, spaces, apostrophes
// and inner hyphens, no connective between words ("at veya arabadan"; "veya" alone is a
// headword), not a definition by kind ("bir cins ..."), no single consonant. Parenthesised labels
// leave the item for its labels, except the notes of the English word's inflected forms. Senses
// that refer elsewhere, spell out an abbreviation or name an affix are not translations and give
// nothing, nor do the senses of an abbreviation's entry (its headword ends with a full stop:
// "athl.") and the Latin names after a taxonomy label.
QList<TurkishWord> turkishWords(const QString& englishHeadword, const QString& sense);

// The sense lines of a dictd definition after its headword line, their numbers ("1. ") removed
// and their spacing kept as the source has it. A definition that numbers none of its lines has
// one sense a line.
QStringList senseLines(const QString& definition);

// The English words that translate one Turkish word under one set of labels.
struct EnglishGroup {
    QStringList labels;
    QStringList english;

    bool operator==(const EnglishGroup&) const = default;
};

// Collects the English entries and gives, for each Turkish word, its English words grouped by
// the labels of the senses they came from, groups and words in the order the entries came.
class Reversal {
public:
    void addEntry(const QString& englishHeadword, const QStringList& senses);

    // Every Turkish word in the order it was first met.
    const QStringList& headwords() const { return m_headwords; }
    QList<EnglishGroup> groups(const QString& turkishWord) const;

private:
    QStringList m_headwords;
    QHash<QString, QList<EnglishGroup>> m_groups;
};

// A Turkish entry's description lines: its own lines (from the Turkish-English source), then one
// line per group, "(label) word, word", less the English words that its own lines already give;
// groups without a label come first.
// With more than one line, every line is numbered "1. ", "2. "...
QStringList describe(const QStringList& own, const QList<EnglishGroup>& groups);

} // namespace SampleDb
