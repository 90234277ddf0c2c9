/*
 * Text, path and shell helpers. Trim removes characters of code 32 or less from both ends. The
 * Turkish case functions trim first, then map each character through a switch that falls back to
 * AsciiCase. SqlLiteral wraps SqlLiteralValue through LikeCondition::literal. AppFolder builds on
 * WithTrailingBackslash. ShellOpen hands the target to Shell::current().
 */
#include "search/XLib.h"

#include "search/Shell.h"

#include "data/AsciiCase.h"
#include "data/LikeCondition.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Only letters whose Turkish pair differs from ASCII or lies outside it are listed; for example
// 'i' gives 'İ' and 'ı' gives 'I'.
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

// Each QChar is mapped in place, one to one, so the length never changes.
template <typename Map>
QString mapped(QString text, Map map)
{
    for (QChar& c : text)
        c = map(c);
    return text;
}

} // namespace

QString Trim(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Example: "\t ab \n" gives "ab".
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    // Stopping at start makes an all-blank text come out empty.
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString UpperCase(const QString& text)
{
    return AsciiCase::upper(text);
}

QString LowerCase(const QString& text)
{
    return AsciiCase::lower(text);
}

QString TurkishUpperCase(const QString& text)
{
    return mapped(Trim(text), turkishUpper);
}

QString TurkishLowerCase(const QString& text)
{
    return mapped(Trim(text), turkishLower);
}

QString SqlLiteral(const QString& text)
{
    return LikeCondition::literal(SqlLiteralValue(text));
}

std::optional<QString> SqlLiteralValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString value = Trim(text);
    value.replace(QLatin1Char('\''), QLatin1Char('`'));
    return value;
}

QString FirstLine(const QString& text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    // Only a carriage return ends the line; a text with just "\n" is returned whole.
    return cr < 0 ? text : text.left(cr);
}

QString WithTrailingBackslash(const QString& path)
{
    const QChar separator = QDir::separator();
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

QString AppFolder()
{
    const QString file = QCoreApplication::applicationFilePath();
    // The +1 keeps the separator: "/opt/app/x" gives "/opt/app/". With no separator, -1 + 1 gives
    // an empty path, which stays empty.
    return WithTrailingBackslash(file.left(file.lastIndexOf(QDir::separator()) + 1));
}

void ShellOpen(const QString& target)
{
    Shell::current().open(target);
}
