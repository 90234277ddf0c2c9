#include "richtext/LinkDetection.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace RichText {

namespace {

constexpr std::array<QStringView, 6> Prefixes = {
    u"http://", u"https://", u"ftp://", u"www.", u"mailto:", u"file:",
};

// The header fields of a mail link that are opened with it: the rest (attach, cc, bcc, from...)
// would let a description attach a local file or add recipients that the reader does not see.
constexpr std::array<QStringView, 2> MailFields = {u"subject", u"body"};

// A mail link with only its address and the fields above; an empty URL when its address is not
// a plain one (a "?" hidden in the path would be read as the start of more fields).
QUrl mailLink(QUrl url)
{
    if (url.path().contains(u'?'))
        return {};
    QStringList kept;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& field : query.split(u'&', Qt::SkipEmptyParts)) {
        const QString name = QUrl::fromPercentEncoding(field.section(u'=', 0, 0).toUtf8());
        if (std::any_of(MailFields.begin(), MailFields.end(), [&](QStringView wanted) {
                return name.compare(wanted, Qt::CaseInsensitive) == 0;
            }))
            kept.append(field);
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(u'&'));
    url.setFragment(QString());
    return url;
}

bool endsLink(QChar c)
{
    return c.isSpace() || c == u'<' || c == u'>' || c == u'"' || c.unicode() == 0xFFFC ||
           c.unicode() < 0x20;
}

bool isTrailingPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\'';
}

// The closing character that a link opened right after this character ends at.
QChar closerFor(QChar opener)
{
    switch (opener.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'\'':
        return u'\'';
    default:
        return {};
    }
}

qsizetype prefixLength(QStringView text, qsizetype at)
{
    // Most words begin with none of the prefixes' first letters, which no other character folds
    // to; they are passed over without comparing the prefixes.
    switch (text[at].unicode()) {
    case u'h':
    case u'H':
    case u'f':
    case u'F':
    case u'w':
    case u'W':
    case u'm':
    case u'M':
        break;
    default:
        return 0;
    }
    for (const QStringView prefix : Prefixes) {
        if (text.mid(at).startsWith(prefix, Qt::CaseInsensitive))
            return prefix.size();
    }
    return 0;
}

// Drops closing punctuation from the end of a link, and closing brackets that no opening
// bracket inside the link matches.
qsizetype trimmedEnd(QStringView link)
{
    qsizetype end = link.size();
    for (;;) {
        if (end == 0)
            return 0;
        const QChar last = link[end - 1];
        if (isTrailingPunctuation(last)) {
            --end;
            continue;
        }
        if (last == u')' || last == u']') {
            const QChar opener = last == u')' ? u'(' : u'[';
            const QStringView body = link.left(end);
            if (body.count(opener) < body.count(last)) {
                --end;
                continue;
            }
        }
        return end;
    }
}

} // namespace

QList<LinkRange> findLinks(QStringView text)
{
    QList<LinkRange> links;
    qsizetype i = 0;
    while (i < text.size()) {
        if (i > 0 && text[i - 1].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype prefix = prefixLength(text, i);
        if (prefix == 0) {
            ++i;
            continue;
        }
        const QChar closer = i > 0 ? closerFor(text[i - 1]) : QChar();
        qsizetype end = i + prefix;
        while (end < text.size() && !endsLink(text[end]) && text[end] != closer)
            ++end;
        const qsizetype length = trimmedEnd(text.mid(i, end - i));
        if (length > prefix)
            links.append({i, length});
        i = std::max(end, i + 1);
    }
    return links;
}

QUrl openableLink(const QString& linkText)
{
    const QString text = linkText.trimmed();
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
    }
    QUrl url;
    if (text.startsWith(u"www.", Qt::CaseInsensitive))
        url = QUrl(QStringLiteral("http://") + text);
    else
        url = QUrl(text);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme(); // lower case once parsed
    if ((scheme == u"http" || scheme == u"https" || scheme == u"ftp") && !url.host().isEmpty())
        return url;
    if (scheme == u"mailto" && !url.path().isEmpty())
        return mailLink(url);
    return {};
}

} // namespace RichText
