/*
 * Splits the text into name and value pairs in one pass from left to right, keeping their order
 * and any repeated names. Lookups take the first pair whose name matches, ignoring case.
 */
#include "data/ConnectionString.h"

#include "data/EngineError.h"

namespace {

QString trimmedPart(const QString& text, qsizetype from, qsizetype to)
{
    return text.mid(from, to - from).trimmed();
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    qsizetype pos = 0;
    const qsizetype length = text.size();
    while (pos < length) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), pos);
        qsizetype partEnd = text.indexOf(QLatin1Char(';'), pos);
        if (partEnd < 0)
            partEnd = length;
        // An "=" counts only when it lies before this part's semicolon. In "x;a=1" the "=" belongs
        // to the next part, so "x" is refused.
        if (equals < 0 || equals > partEnd) {
            // A part without a name is allowed only when it is empty ("a=1;;b=2").
            const QString part = trimmedPart(text, pos, partEnd);
            if (!part.isEmpty())
                throw EngineError(QStringLiteral("Invalid connection string part: %1").arg(part));
            pos = partEnd + 1;
            continue;
        }
        const QString name = trimmedPart(text, pos, equals);
        qsizetype valueStart = equals + 1;
        // Only spaces are skipped here, so a quote that follows a tab is kept inside an unquoted
        // value.
        while (valueStart < length && text.at(valueStart) == QLatin1Char(' '))
            ++valueStart;
        QString value;
        if (valueStart < length &&
            (text.at(valueStart) == QLatin1Char('"') || text.at(valueStart) == QLatin1Char('\''))) {
            const QChar quote = text.at(valueStart);
            const qsizetype close = text.indexOf(quote, valueStart + 1);
            if (close < 0)
                throw EngineError(QStringLiteral("Unterminated quoted value for %1").arg(name));
            value = text.mid(valueStart + 1, close - valueStart - 1);
            // The search for the semicolon starts at the closing quote, so a semicolon inside the
            // quotes is kept. Anything between the quote and the next semicolon is dropped: "a='x'
            // y;b=1" gives a = "x".
            const qsizetype next = text.indexOf(QLatin1Char(';'), close);
            pos = next < 0 ? length : next + 1;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), valueStart);
            // Unquoted values are trimmed: "a = 1 ;" gives "1".
            value = trimmedPart(text, valueStart, end < 0 ? length : end);
            pos = end < 0 ? length : end + 1;
        }
        result.m_parts.append({name, value});
    }
    return result;
}

bool ConnectionString::contains(const QString& name) const
{
    for (const auto& part : m_parts) {
        // With repeated names the first pair wins, here and in value().
        if (part.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::value(const QString& name) const
{
    for (const auto& part : m_parts) {
        if (part.first.compare(name, Qt::CaseInsensitive) == 0)
            return part.second;
    }
    return {};
}

bool ConnectionString::readOnly() const
{
    // A missing Mode gives an empty value, so the file is opened for reading and writing.
    return value(QStringLiteral("Mode")).compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
}
