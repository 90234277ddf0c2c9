#pragma once

#include <QChar>
#include <QString>

// ASCII-only case mapping: a to z and A to Z change, every other character stays. The catalogue's
// captions and SQL's case forms compare and change letter case this way, whatever the locale.
namespace AsciiCase {

inline QChar upper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

inline QChar lower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() - u'A' + u'a') : c;
}

inline QString upper(QString text)
{
    for (QChar& c : text)
        c = upper(c);
    return text;
}

inline QString lower(QString text)
{
    for (QChar& c : text)
        c = lower(c);
    return text;
}

} // namespace AsciiCase
