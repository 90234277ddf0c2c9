/*
 * Maps text case by the Turkish letter pairs or by ASCII alone, and builds the forms a search
 * tries. upper and lower trim first, then map each UTF-16 unit through the Turkish letters and
 * hand every other character to AsciiCase. caseForms keeps the word untrimmed in its first three
 * forms. The list may repeat itself: "ev" gives ev, EV, ev, EV, ev.
 */
#include "text/TurkishText.h"

#include "text/AsciiCase.h"

namespace {

QChar turkishUpper(QChar c)
{
    switch (c.unicode()) {
    case u'ı':
        return u'I';
    case u'i':
        return u'İ';
    case u'ç':
        return u'Ç';
    case u'ğ':
        return u'Ğ';
    case u'ö':
        return u'Ö';
    case u'ü':
        return u'Ü';
    case u'ş':
        return u'Ş';
    default:
        return AsciiCase::upper(c);
    }
}

QChar turkishLower(QChar c)
{
    switch (c.unicode()) {
    case u'I':
        return u'ı';
    case u'İ':
        return u'i';
    case u'Ç':
        return u'ç';
    case u'Ğ':
        return u'ğ';
    case u'Ö':
        return u'ö';
    case u'Ü':
        return u'ü';
    case u'Ş':
        return u'ş';
    default:
        return AsciiCase::lower(c);
    }
}

template <typename Map>
QString mapped(QString text, Map map)
{
    for (QChar& c : text)
        c = map(c);
    return text;
}

} // namespace

namespace TurkishText {

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Codes 0 to 32 are the control characters and the space, so "\t ev " gives "ev"; an all-blank
    // text gives an empty string.
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString asciiUpper(const QString& text)
{
    return AsciiCase::upper(text);
}

QString asciiLower(const QString& text)
{
    return AsciiCase::lower(text);
}

QString upper(const QString& text)
{
    return mapped(trimmed(text), turkishUpper);
}

QString lower(const QString& text)
{
    return mapped(trimmed(text), turkishLower);
}

QStringList caseForms(const QString& word)
{
    return {word, asciiUpper(word), asciiLower(word), upper(word), lower(word)};
}

QString firstLine(const QString& text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    // A text without a carriage return comes back whole; a lone line feed does not end the line.
    return cr < 0 ? text : text.left(cr);
}

} // namespace TurkishText
