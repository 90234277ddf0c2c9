#include "programs/sampledb/Reversal.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace SampleDb {
namespace {

constexpr int maxWordLength = 50;

// Labels whose sense holds no Turkish translation: a reference to another English entry, an
// abbreviation spelt out, an affix.
bool isReferenceLabel(const QString& label)
{
    static const QStringList labels = {QStringLiteral("bak"), QStringLiteral("kıs"),
                                       QStringLiteral("önek"), QStringLiteral("sonek")};
    QString name = label.trimmed();
    if (name.endsWith(u'.'))
        name.chop(1);
    return labels.contains(name);
}

// Labels after which the source gives a Latin name ("(bot.) Musa textilis").
bool isTaxonomyLabel(const QString& label)
{
    static const QStringList labels = {QStringLiteral("bot."), QStringLiteral("zool."),
                                       QStringLiteral("biyol.")};
    return labels.contains(label.trimmed());
}

// The source's conversion took the letters of some words for abbreviation labels: "bir(den.)"
// is "birden", "(huk.)uk" is "hukuk". A label touching a letter is such a word; "(kıs.)" before
// a word stays a label, since the abbreviation it marks follows it.
QString glueAbbreviations(QString text)
{
    static const QRegularExpression before(QStringLiteral("(?<=\\p{L})\\((\\p{L}+)\\.\\)"));
    static const QRegularExpression after(
        QStringLiteral("\\((?!kıs\\.\\))(\\p{L}+)\\.\\)(?=\\p{Ll})"));
    if (!text.contains(u'('))
        return text;
    text.replace(before, QStringLiteral("\\1"));
    text.replace(after, QStringLiteral("\\1"));
    return text;
}

// Removes the labels at the start of the text into `labels`: parenthesised ones, and the
// abbreviations that the source sometimes writes there without parentheses ("t. çürümek").
QString takeLeadingLabels(const QString& text, QStringList& labels)
{
    static const QRegularExpression leading(QStringLiteral(
        "^\\s*(?:\\(([^()]*)\\)|((?:b\\.h|h\\.b|k\\.h|ing|tar|it|coğ|çog|kls|eks|t|son|mit|kdili|"
        "isp|kon|iskoç)\\.)(?=\\s))[\\s,]*"));
    QString rest = text;
    for (QRegularExpressionMatch match = leading.match(rest); match.hasMatch();
         match = leading.match(rest)) {
        const QString label = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        labels.append(label.simplified());
        rest.remove(0, match.capturedLength());
    }
    return rest;
}

// Where a word derived from the English headword starts, written as the source writes its run-on
// entries: the word, or several joined by commas ("resplendence, resplendency"), perhaps a stray
// parenthesis, then two spaces.
qsizetype derivedWordStart(const QString& text, const QString& englishHeadword)
{
    static const QRegularExpression runOn(
        QStringLiteral("(?:^|\\s)((?:[a-z][a-z'-]*,\\s*)*[a-z][a-z'-]*)\\(?\\s\\s"));
    static const QRegularExpression word(QStringLiteral("[a-z][a-z'-]*"));
    const QString stem = englishHeadword.left(3).toLower();
    if (stem.size() < 3 || !text.contains(QLatin1String("  ")))
        return -1;
    for (QRegularExpressionMatchIterator it = runOn.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (QRegularExpressionMatchIterator words = word.globalMatch(match.captured(1));
             words.hasNext();) {
            const QRegularExpressionMatch derived = words.next();
            if (derived.captured().remove(u'\'').startsWith(stem))
                return match.capturedStart(1) + derived.capturedStart();
        }
    }
    return -1;
}

// Where the first full stop or colon outside parentheses is, or the text's length.
qsizetype firstClauseEnd(const QString& text)
{
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        else if (depth == 0 && (c == u'.' || c == u':'))
            return i;
    }
    return text.size();
}

// The items of a gloss, split at commas and semicolons outside parentheses.
QStringList items(const QString& gloss)
{
    QStringList out;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < gloss.size(); ++i) {
        const QChar c = gloss.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = qMax(0, depth - 1);
        } else if (depth == 0 && (c == u',' || c == u';')) {
            out.append(gloss.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(gloss.mid(start));
    return out;
}

// Moves the parenthesised parts of an item into `labels`; nothing when its parentheses do not
// pair up.
std::optional<QString> withoutLabels(const QString& item, QStringList& labels)
{
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)\\)"));
    QString rest = item;
    if (!rest.contains(u'(') && !rest.contains(u')'))
        return rest;
    for (QRegularExpressionMatch match = group.match(rest); match.hasMatch();
         match = group.match(rest)) {
        labels.append(match.captured(1).simplified());
        rest.replace(match.capturedStart(), match.capturedLength(), QStringLiteral(" "));
    }
    if (rest.contains(u'(') || rest.contains(u')'))
        return std::nullopt;
    return rest;
}

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// Words of letters, joined inside by hyphens or apostrophes; one to three of them. A single
// letter is a word only when it is a vowel ("o", "e"), and a phrase that says what kind of thing
// a word names ("bir cins ksilofon") defines it.
bool readsAsHeadword(const QString& word)
{
    static const QRegularExpression kindOf(QStringLiteral("^bir (?:cins|çeşit|tür|nevi)(?: |$)"));
    static const QString vowels = QStringLiteral("aeıioöuüâîû");
    if (word.size() == 1 && !vowels.contains(word.front().toLower()))
        return false;
    if (kindOf.match(word).hasMatch())
        return false;
    static const QRegularExpression shape(
        QStringLiteral("^[\\p{L}\\p{M}]+(?:['’-][\\p{L}\\p{M}]+)*"
                       "(?: [\\p{L}\\p{M}]+(?:['’-][\\p{L}\\p{M}]+)*){0,2}$"));
    static const QSet<QString> connectives = {QStringLiteral("ve"), QStringLiteral("veya"),
                                              QStringLiteral("yahut"), QStringLiteral("veyahut")};
    if (characterCount(word) > maxWordLength || !shape.match(word).hasMatch())
        return false;
    // A connective between words joins two translations; alone it is the word "or" or "and".
    const QStringList words = word.split(u' ');
    return words.size() == 1 || std::none_of(words.begin(), words.end(), [](const QString& w) {
               return connectives.contains(w);
           });
}

// The source's notes of an English word's inflected forms, "(-ed veya -lit)", "(better, best)":
// they speak of the English word, not of the Turkish one.
bool isInflectionNote(const QString& label)
{
    return label.startsWith(u'-') || label.contains(u',');
}

void appendNew(QStringList& list, const QStringList& more)
{
    for (const QString& item : more) {
        if (!item.isEmpty() && !list.contains(item))
            list.append(item);
    }
}

} // namespace

QList<TurkishWord> turkishWords(const QString& englishHeadword, const QString& sense)
{
    if (englishHeadword.endsWith(u'.'))
        return {};
    QStringList senseLabels;
    QString gloss = takeLeadingLabels(glueAbbreviations(sense), senseLabels);
    if (std::any_of(senseLabels.begin(), senseLabels.end(), isReferenceLabel))
        return {};
    const qsizetype derived = derivedWordStart(gloss, englishHeadword);
    if (derived >= 0)
        gloss.truncate(derived);
    const qsizetype end = firstClauseEnd(gloss);
    // "began: (bak.) begin": the words before the colon are the English ones referred to.
    QStringList referred;
    takeLeadingLabels(gloss.mid(end + 1), referred);
    if (end < gloss.size() && gloss.at(end) == u':' &&
        std::any_of(referred.begin(), referred.end(), isReferenceLabel))
        return {};
    gloss.truncate(end);

    static const QRegularExpression edges(QStringLiteral("^[\\s.,;:!?]+|[\\s.,;:!?]+$"));
    QList<TurkishWord> words;
    for (const QString& item : items(gloss)) {
        QStringList labels = senseLabels;
        const std::optional<QString> rest = withoutLabels(item, labels);
        if (!rest)
            continue;
        const QString word = rest->simplified().remove(edges);
        if (!readsAsHeadword(word) || std::any_of(labels.begin(), labels.end(), isReferenceLabel))
            continue;
        if (word.front().isUpper() && std::any_of(labels.begin(), labels.end(), isTaxonomyLabel))
            continue;
        labels.removeIf(isInflectionNote);
        QStringList uniqueLabels;
        appendNew(uniqueLabels, labels);
        const TurkishWord found{word, uniqueLabels};
        if (!words.contains(found))
            words.append(found);
    }
    return words;
}

QStringList senseLines(const QString& definition)
{
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\. (.*)$"));
    QStringList senses;
    QStringList unnumbered;
    const QStringList lines = definition.split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = numbered.match(lines.at(i));
        if (match.hasMatch())
            senses.append(match.captured(1));
        else if (!lines.at(i).trimmed().isEmpty())
            unnumbered.append(lines.at(i));
    }
    return senses.isEmpty() ? unnumbered : senses;
}

void Reversal::addEntry(const QString& englishHeadword, const QStringList& senses)
{
    for (const QString& sense : senses) {
        for (const TurkishWord& word : turkishWords(englishHeadword, sense)) {
            auto found = m_groups.find(word.word);
            if (found == m_groups.end()) {
                m_headwords.append(word.word);
                found = m_groups.insert(word.word, {});
            }
            QList<EnglishGroup>& groups = found.value();
            auto group = std::find_if(groups.begin(), groups.end(), [&](const EnglishGroup& g) {
                return g.labels == word.labels;
            });
            if (group == groups.end())
                groups.append({word.labels, {englishHeadword}});
            else
                appendNew(group->english, {englishHeadword});
        }
    }
}

QList<EnglishGroup> Reversal::groups(const QString& turkishWord) const
{
    return m_groups.value(turkishWord);
}

QStringList describe(const QStringList& own, const QList<EnglishGroup>& groups)
{
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s*"));
    QStringList lines;
    QSet<QString> given;
    for (const QString& line : own) {
        const QString text = QString(line).remove(number);
        lines.append(text);
        for (const QString& item : text.split(u','))
            given.insert(item.trimmed().toLower());
    }
    // Senses without a label (the common, neutral words) come before slang, poetry and the
    // technical fields, as a dictionary orders them.
    QList<EnglishGroup> ordered = groups;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const EnglishGroup& group) { return group.labels.isEmpty(); });
    for (const EnglishGroup& group : std::as_const(ordered)) {
        QStringList english;
        for (const QString& word : group.english) {
            if (!given.contains(word.toLower()))
                english.append(word);
        }
        if (english.isEmpty())
            continue;
        QStringList parts;
        for (const QString& label : group.labels)
            parts.append(u'(' + label + u')');
        parts.append(english.join(QStringLiteral(", ")));
        lines.append(parts.join(u' '));
    }
    if (lines.size() == 1 && !own.isEmpty())
        return own;
    if (lines.size() > 1) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = QStringLiteral("%1. %2").arg(i + 1).arg(lines.at(i));
    }
    return lines;
}

} // namespace SampleDb
