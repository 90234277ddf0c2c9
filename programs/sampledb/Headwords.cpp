#include "programs/sampledb/Headwords.h"

#include <QRegularExpression>

namespace SampleDb {
namespace {

bool repairCodePage(QString& text)
{
    static const QRegularExpression slipped(QStringLiteral("[ýÝþÞðÐ]"));
    // The Turkish abbreviations of the notes, lower-cased by the source: "İng." (British
    // spelling) and "kıs." (abbreviation).
    static const QRegularExpression british(QStringLiteral("(?<!\\p{L})ýng(?!\\p{L})\\.?"));
    static const QRegularExpression abbreviation(QStringLiteral("(?<!\\p{L})kýs(?!\\p{L})\\.?"));
    if (!text.contains(slipped))
        return false;
    text.replace(british, QStringLiteral("İng."));
    text.replace(abbreviation, QStringLiteral("kıs."));
    // Any other ý is the I of an English word that the source lower-cased the Turkish way.
    text.replace(u'ý', u'i');
    text.replace(u'Ý', u'İ');
    text.replace(u'þ', u'ş');
    text.replace(u'Þ', u'Ş');
    text.replace(u'ð', u'ğ');
    text.replace(u'Ð', u'Ğ');
    return true;
}

bool dropHomographMark(QString& text)
{
    // A digit 1-9 after a word of two letters or more; "k2" and "v8" are names, not marks.
    static const QRegularExpression mark(QStringLiteral("^(.*\\p{L}\\p{L}) ?[1-9]$"));
    const QRegularExpressionMatch match = mark.match(text);
    if (!match.hasMatch())
        return false;
    text = match.captured(1);
    return true;
}

bool trimPunctuation(QString& text)
{
    static const QRegularExpression trailing(QStringLiteral("[\\s,]+$"));
    const qsizetype length = text.size();
    text.remove(trailing);
    return text.size() != length;
}

bool closeUpCommas(QString& text)
{
    static const QRegularExpression beforeComma(QStringLiteral("\\s+,"));
    const qsizetype length = text.size();
    text.replace(beforeComma, QStringLiteral(","));
    return text.size() != length;
}

} // namespace

MendedHeadword mendHeadword(const QString& headword)
{
    MendedHeadword mended{headword};
    mended.codePage = repairCodePage(mended.text);
    mended.punctuation = trimPunctuation(mended.text);
    mended.commaSpacing = closeUpCommas(mended.text);
    mended.homographMark = dropHomographMark(mended.text);
    return mended;
}

} // namespace SampleDb
