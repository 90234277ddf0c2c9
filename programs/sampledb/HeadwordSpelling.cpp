#include "programs/sampledb/HeadwordSpelling.h"

#include "data/EngineError.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace SampleDb {
namespace {

// More changes find few more words and take ever longer.
constexpr int maxChanges = 3;

// One place in a word where a slip may be: the letters there and what they may stand for.
struct Change {
    qsizetype at = 0;
    qsizetype length = 1;
    QStringList into;
};

QChar otherMark(QChar c)
{
    static const QHash<QChar, QChar> pairs = {
        {u'o', u'ö'}, {u'ö', u'o'}, {u'u', u'ü'}, {u'ü', u'u'}, {u's', u'ş'}, {u'ş', u's'},
        {u'c', u'ç'}, {u'ç', u'c'}, {u'g', u'ğ'}, {u'ğ', u'g'}, {u'i', u'ı'}, {u'ı', u'i'}};
    return pairs.value(c);
}

QString turkishCapital(const QString& word)
{
    if (word.isEmpty())
        return word;
    return (word.front() == u'i' ? QStringLiteral("İ") : QString(word.front().toUpper())) +
           word.mid(1);
}

QList<Change> changesOf(const QString& word)
{
    if (word.isEmpty())
        return {};
    // A name keeps its letters; only its dotted capital may have lost its dot ("Italyan").
    if (word.front().isUpper()) {
        if (word.front() == u'I')
            return {{0, 1, {QStringLiteral("İ")}}};
        return {};
    }
    QList<Change> changes;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        Change change{i, 1, {}};
        if (const QChar mark = otherMark(c); !mark.isNull())
            change.into.append(mark);
        if (c == u'l')
            change.into.append(QStringLiteral("ı"));
        if (c == u'I' && i > 0)
            change.into.append({QStringLiteral("l"), QStringLiteral("ı")});
        if (c == u'r' && word.mid(i + 1, 1) == u"n") {
            changes.append({i, 2, {QStringLiteral("m")}});
            continue;
        }
        if (!change.into.isEmpty())
            changes.append(change);
    }
    return changes;
}

// Appends to `out` every word made by changing `left` more of the places from `from` on, the
// places already chosen being in `chosen` (as indexes of the change and of its replacement).
void combine(const QString& word, const QList<Change>& changes, qsizetype from, int left,
             QList<std::pair<qsizetype, qsizetype>>& chosen, QStringList& out)
{
    if (left == 0) {
        QString text = word;
        // From the end, so that a change of length never moves the places before it.
        for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
            const Change& change = changes.at(it->first);
            text.replace(change.at, change.length, change.into.at(it->second));
        }
        out.append(text);
        return;
    }
    for (qsizetype i = from; i < changes.size(); ++i) {
        for (qsizetype j = 0; j < changes.at(i).into.size(); ++j) {
            chosen.append({i, j});
            combine(word, changes, i + 1, left - 1, chosen, out);
            chosen.removeLast();
        }
    }
}

bool isGarbled(const QString& word)
{
    static const QRegularExpression slips(QStringLiteral(
        "\\p{Ll}\\p{Lu}|[bcçdfgğhjklmnprsştvyz]l[bcçdfgğhjkmnprsştvyz]|(\\p{L})\\1\\1"));
    return word.size() <= 2 || word.contains(slips);
}

bool hasForeignLetter(const QString& word)
{
    static const QRegularExpression foreign(
        QStringLiteral("[^a-zA-ZçÇğĞıİöÖşŞüÜâÂîÎûÛ'’-]|[qwxQWX]"));
    return word.contains(foreign);
}

QString withoutCircumflex(QString word)
{
    word.replace(u'â', u'a').replace(u'î', u'i').replace(u'û', u'u');
    word.replace(u'Â', u'A').replace(u'Î', u'İ').replace(u'Û', u'U');
    return word;
}

} // namespace

QList<QStringList> mendings(const QString& word, int changes)
{
    const QList<Change> places = changesOf(word);
    QList<QStringList> levels;
    QList<std::pair<qsizetype, qsizetype>> chosen;
    for (int count = 1; count <= changes && count <= places.size(); ++count) {
        QStringList words;
        combine(word, places, 0, count, chosen, words);
        levels.append(words);
    }
    return levels;
}

HeadwordSpelling::HeadwordSpelling(const QString& hunspellDir)
    : m_turkish(QDir(hunspellDir).filePath(QStringLiteral("tr_TR")))
    , m_english(QDir(hunspellDir).filePath(QStringLiteral("en_US")))
{
    for (const auto& [dictionary, name] : {std::pair{&m_turkish, "tr_TR"}, {&m_english, "en_US"}}) {
        if (!dictionary->isLoaded())
            throw EngineError(
                QStringLiteral("Hunspell dictionary missing or unreadable: %1.aff, .dic")
                    .arg(QDir(hunspellDir).filePath(QLatin1String(name))));
    }
}

SpeltHeadword HeadwordSpelling::check(const QString& headword)
{
    QStringList words = headword.split(u' ');
    Spelling spelling = Spelling::Sound;
    for (QString& word : words) {
        auto found = m_words.constFind(word);
        if (found == m_words.cend())
            found = m_words.insert(word, checkWord(word));
        word = found->text;
        spelling = std::max(spelling, found->spelling);
    }
    return {words.join(u' '), spelling};
}

SpeltHeadword HeadwordSpelling::checkWord(const QString& word) const
{
    if (word.isEmpty() || m_turkish.knows(word))
        return {word, Spelling::Sound};
    if (const std::optional<QString> repair = mended(word))
        return {*repair, Spelling::Repaired};
    // A name or a word made from one ("katolik" as "Katolik") written small.
    if (word.front().isUpper() || word.contains(u'.') || m_turkish.knows(turkishCapital(word)))
        return {word, Spelling::Name};
    if (hasForeignLetter(word) || m_english.knows(word))
        return {word, Spelling::Foreign};
    if (const QString plain = withoutCircumflex(word); plain != word && m_turkish.knows(plain))
        return {word, Spelling::OldSpelling};
    if (isCompound(word))
        return {word, Spelling::Compound};
    return {word, isGarbled(word) ? Spelling::Garbled : Spelling::Unknown};
}

// The one word Hunspell knows among those made with the fewest changes; none when there are
// several, since then the slip does not say which word was meant.
std::optional<QString> HeadwordSpelling::mended(const QString& word) const
{
    for (const QStringList& level : mendings(word, maxChanges)) {
        QStringList known;
        for (const QString& candidate : level) {
            if (!known.contains(candidate) && m_turkish.knows(candidate))
                known.append(candidate);
        }
        if (known.size() == 1)
            return known.front();
        if (!known.isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

// Two words Hunspell knows written as one, each of two letters or more.
bool HeadwordSpelling::isCompound(const QString& word) const
{
    for (qsizetype split = 2; split + 2 <= word.size(); ++split) {
        if (m_turkish.knows(word.left(split)) && m_turkish.knows(word.mid(split)))
            return true;
    }
    return false;
}

} // namespace SampleDb
