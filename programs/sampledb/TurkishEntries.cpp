#include "programs/sampledb/TurkishEntries.h"

#include "programs/sampledb/HeadwordSpelling.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringTokenizer>
#include <algorithm>
#include <optional>

namespace SampleDb {
namespace {

// The English words an entry gives, in lower case: its groups' words and the items of its own
// lines, without their numbers, labels and cross-reference braces.
QSet<QString> englishWords(const TurkishEntry& entry)
{
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s*"));
    static const QRegularExpression label(QStringLiteral("\\([^()]*\\)|[{}]"));
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    QSet<QString> words;
    for (const EnglishGroup& group : entry.groups) {
        for (const QString& word : group.english)
            words.insert(word.toLower());
    }
    for (const QString& line : entry.own) {
        const QString text = QString(line).remove(number).remove(label);
        for (const QString& item : text.split(separator)) {
            if (const QString word = item.simplified().toLower(); !word.isEmpty())
                words.insert(word);
        }
    }
    return words;
}

// Whether one text becomes the other by leaving out, putting in or changing one letter, or by
// swapping two letters side by side.
bool isOneLetterAway(QStringView a, QStringView b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1 || a == b)
        return false;
    qsizetype start = 0;
    while (start < a.size() && a.at(start) == b.at(start))
        ++start;
    if (a.size() < b.size())
        return a.mid(start) == b.mid(start + 1);
    if (a.mid(start + 1) == b.mid(start + 1))
        return true;
    return start + 1 < a.size() && a.at(start) == b.at(start + 1) &&
           a.at(start + 1) == b.at(start) && a.mid(start + 2) == b.mid(start + 2);
}

class Respelling {
public:
    Respelling(QList<TurkishEntry>& entries, HeadwordSpelling& spelling)
        : m_entries(entries)
        , m_spelling(spelling)
        , m_mergedInto(entries.size(), -1)
        , m_renamed(entries.size(), false)
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const TurkishEntry& entry = entries.at(i);
            const SpeltHeadword spelt = spelling.check(entry.headword);
            m_spelt.append(spelt);
            if (spelt.spelling == Spelling::Sound && !m_sound.contains(spelt.text))
                m_sound.insert(spelt.text, i);
            if (spelt.spelling < Spelling::Unknown && spelt.text == entry.headword &&
                !m_holders.contains(spelt.text))
                m_holders.insert(spelt.text, i);
            m_english.append(englishWords(entry));
            for (const QString& word : m_english.constLast())
                m_givers[word].append(i);
        }
    }

    SpellingCount run()
    {
        QList<bool> dropped(m_entries.size(), false);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const std::optional<qsizetype> into = target(i);
            if (into) {
                const qsizetype holder = finalHolder(*into);
                mergeEntry(m_entries[holder], m_entries.at(i));
                m_mergedInto[i] = holder;
                ++m_count.merged;
            } else if (m_spelt.at(i).spelling == Spelling::Garbled) {
                dropped[i] = true;
                ++m_count.dropped;
            } else if (m_renamed.at(i)) {
                ++m_count.repaired;
            } else {
                tally(i);
            }
        }
        QList<TurkishEntry> kept;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_mergedInto.at(i) < 0 && !dropped.at(i))
                kept.append(m_entries.at(i));
        }
        m_entries = kept;
        return m_count;
    }

private:
    // The entry that entry `i` goes into, if any; renames it when its mended headword is free.
    std::optional<qsizetype> target(qsizetype i)
    {
        const SpeltHeadword& spelt = m_spelt.at(i);
        TurkishEntry& entry = m_entries[i];
        if (spelt.spelling >= Spelling::Unknown)
            return slipOf(i);
        if (spelt.text != entry.headword) {
            const auto holder = m_holders.constFind(spelt.text);
            if (holder != m_holders.cend() && holder.value() != i)
                return holder.value();
            entry.headword = spelt.text;
            m_renamed[i] = true;
            m_holders.insert(spelt.text, i);
            return std::nullopt;
        }
        if (spelt.spelling != Spelling::Sound || entry.headword.contains(u' '))
            return std::nullopt;
        // Only a headword that a one-letter mending turns into another asks Hunspell again.
        const QStringList mended = mendings(entry.headword, 1).value(0);
        if (std::none_of(mended.begin(), mended.end(),
                         [&](const QString& text) { return m_sound.contains(text); }) ||
            !m_spelling.isOnlyInflected(entry.headword))
            return std::nullopt;
        QList<qsizetype> found;
        for (const QString& text : mended) {
            const auto sound = m_sound.constFind(text);
            if (sound != m_sound.cend() && !found.contains(sound.value()) &&
                isAkin(sound.value(), i))
                found.append(sound.value());
        }
        return one(found);
    }

    // The one entry akin to entry `i` whose sound headword is one letter away from `i`'s.
    std::optional<qsizetype> slipOf(qsizetype i) const
    {
        const QString& headword = m_entries.at(i).headword;
        QList<qsizetype> found;
        const auto consider = [&](QStringView text) {
            if (!isOneLetterAway(text, headword))
                return;
            const auto sound = m_sound.constFind(text.toString());
            if (sound != m_sound.cend() && sound.value() != i && !found.contains(sound.value()))
                found.append(sound.value());
        };
        forEachKin(i, [&](const QString& kin) {
            consider(kin);
            for (const QStringView word : QStringTokenizer(kin, u' '))
                consider(word);
        });
        return one(found);
    }

    // Whether entry `j` is akin to entry `i`: they share an English word, or another entry that
    // shares one with `i` has `j`'s headword among its words, as the source gives the right word
    // beside the slip ("rotate: dömek, eksen üzerinde dönmek").
    bool isAkin(qsizetype j, qsizetype i) const
    {
        if (m_english.at(j).intersects(m_english.at(i)))
            return true;
        const QString& headword = m_entries.at(j).headword;
        bool akin = false;
        forEachKin(i, [&](const QString& kin) {
            akin = akin || (kin != headword && kin.split(u' ').contains(headword));
        });
        return akin;
    }

    // Calls `visit` with the headword of every other entry that shares an English word with
    // entry `i`.
    template <typename Visit>
    void forEachKin(qsizetype i, Visit visit) const
    {
        for (const QString& english : m_english.at(i)) {
            for (const qsizetype k : m_givers.value(english)) {
                if (k != i)
                    visit(m_entries.at(k).headword);
            }
        }
    }

    static std::optional<qsizetype> one(const QList<qsizetype>& found)
    {
        return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
    }

    // The entry that holds entry `i` now: itself, or the one it went into.
    qsizetype finalHolder(qsizetype i) const
    {
        while (m_mergedInto.at(i) >= 0)
            i = m_mergedInto.at(i);
        return i;
    }

    // Counts a kept entry whose headword Hunspell does not know, by the reason to keep it.
    void tally(qsizetype i)
    {
        switch (m_spelt.at(i).spelling) {
        case Spelling::Sound:
        case Spelling::Repaired:
        case Spelling::Garbled:
            break;
        case Spelling::Unknown:
            ++m_count.unknown;
            break;
        case Spelling::Name:
            ++m_count.names;
            break;
        case Spelling::Foreign:
            ++m_count.foreign;
            break;
        case Spelling::OldSpelling:
            ++m_count.oldSpellings;
            break;
        case Spelling::Compound:
            ++m_count.compounds;
            break;
        }
    }

    QList<TurkishEntry>& m_entries;
    HeadwordSpelling& m_spelling;
    QList<SpeltHeadword> m_spelt;
    // The first entry of each sound headword: where the slips of it go.
    QHash<QString, qsizetype> m_sound;
    // The English words of each entry, and the entries that give each English word.
    QList<QSet<QString>> m_english;
    QHash<QString, QList<qsizetype>> m_givers;
    // The entry that holds each headword, once mended.
    QHash<QString, qsizetype> m_holders;
    // For each entry, the one it went into, or -1.
    QList<qsizetype> m_mergedInto;
    // Whether each entry took its mended headword.
    QList<bool> m_renamed;
    SpellingCount m_count;
};

} // namespace

void mergeEntry(TurkishEntry& into, const TurkishEntry& from)
{
    into.own.append(from.own);
    for (const EnglishGroup& group : from.groups) {
        auto same = std::find_if(into.groups.begin(), into.groups.end(),
                                 [&](const EnglishGroup& g) { return g.labels == group.labels; });
        if (same == into.groups.end()) {
            into.groups.append(group);
            continue;
        }
        for (const QString& word : group.english) {
            if (!same->english.contains(word))
                same->english.append(word);
        }
    }
    if (into.partOfSpeech.isEmpty())
        into.partOfSpeech = from.partOfSpeech;
    if (into.pronunciation.isEmpty())
        into.pronunciation = from.pronunciation;
}

SpellingCount respell(QList<TurkishEntry>& entries, HeadwordSpelling& spelling)
{
    return Respelling(entries, spelling).run();
}

} // namespace SampleDb
