#include "data/LikeCondition.h"

#include <QStringList>

namespace {

class Reader {
public:
    explicit Reader(const QString& text)
        : m_text(text)
    {
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }
    QString word()
    {
        skipSpace();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    // A literal in apostrophes, with doubled apostrophes inside.
    std::optional<QString> literal()
    {
        skipSpace();
        if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char('\''))
            return std::nullopt;
        QString value;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text.at(m_pos);
            if (c != QLatin1Char('\'')) {
                value.append(c);
                continue;
            }
            if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('\'')) {
                value.append(c);
                ++m_pos;
                continue;
            }
            ++m_pos;
            return value;
        }
        return std::nullopt;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

bool isWord(const QString& word, const char* expected)
{
    return word.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace LikeCondition {

QString literal(const std::optional<QString>& text)
{
    if (!text)
        return QStringLiteral("Null");
    QString quoted = *text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString write(const std::vector<LikeTerm>& terms)
{
    QStringList written;
    for (const LikeTerm& term : terms)
        written.append(term.column + QStringLiteral(" like ") + literal(term.pattern));
    return written.join(QStringLiteral(" or "));
}

std::optional<std::vector<LikeTerm>> parse(const QString& condition)
{
    Reader reader(condition);
    std::vector<LikeTerm> terms;
    do {
        LikeTerm term;
        term.column = reader.word();
        if (term.column.isEmpty() || !isWord(reader.word(), "like"))
            return std::nullopt;
        term.pattern = reader.literal();
        if (!term.pattern && !isWord(reader.word(), "null"))
            return std::nullopt;
        terms.push_back(std::move(term));
        if (reader.atEnd())
            return terms;
    } while (isWord(reader.word(), "or"));
    return std::nullopt;
}

} // namespace LikeCondition
