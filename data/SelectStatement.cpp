/*
 * Parses the one select form the engine runs. It splits the text into tokens that keep their
 * character offsets, then matches the fixed head, finds a trailing order by, and cuts the where
 * condition out of the original text between them. Quoted text stays one token, so a keyword
 * inside quotes is never matched, and any other shape throws through unsupported.
 */
#include "data/SelectStatement.h"

#include "data/EngineError.h"

#include <QList>

namespace {

struct Token {
    QString text;
    // start and end are offsets into the statement, with end one past the token, so a span of
    // tokens can be cut out as written.
    qsizetype start = 0;
    qsizetype end = 0;
    bool isWord(const char* word) const
    {
        return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Splits the text into words, quoted literals and single symbols; white space separates.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') ||
            c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    // A doubled closing quote stands for one quote and does not end the literal;
                    // brackets have no such escape, so ']' always closes them.
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            if (i >= n)
                throw EngineError(QStringLiteral("Unterminated quoted text in the statement"));
            ++i;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
        } else {
            // Every other character, such as '*', '=' or '<', is a token by itself, so '<=' gives
            // two tokens; the condition is cut from the text, so it keeps its form.
            ++i;
        }
        tokens.append({sql.mid(start, i - start), start, i});
    }
    return tokens;
}

// Strips one pair of identifier quotes and leaves doubled quotes inside them as they are;
// single-quoted text is returned unchanged.
QString identifierName(const QString& token)
{
    if (token.size() >= 2 &&
        ((token.front() == QLatin1Char('"') && token.back() == QLatin1Char('"')) ||
         (token.front() == QLatin1Char('[') && token.back() == QLatin1Char(']')) ||
         (token.front() == QLatin1Char('`') && token.back() == QLatin1Char('`'))))
        return token.mid(1, token.size() - 2);
    return token;
}

bool isIdentifier(const QString& token)
{
    if (token.isEmpty())
        return false;
    const QChar first = token.front();
    return first == QLatin1Char('"') || first == QLatin1Char('[') || first == QLatin1Char('`') ||
           (isWordChar(first) && !first.isDigit());
}

[[noreturn]] void unsupported()
{
    throw EngineError(QStringLiteral(
        "Unsupported statement: expected select * from <table> [where ...] [order by <column>]"));
}

} // namespace

SelectStatement SelectStatement::parse(const QString& sql)
{
    const QList<Token> tokens = tokenize(sql);
    if (tokens.size() < 4 || !tokens[0].isWord("select") || tokens[1].text != QLatin1String("*") ||
        !tokens[2].isWord("from") || !isIdentifier(tokens[3].text))
        unsupported();

    SelectStatement statement;
    statement.table = identifierName(tokens[3].text);

    // The order clause is the last top-level "order by"; a literal never splits into tokens.
    qsizetype orderAt = tokens.size();
    // Searching backward from the end stops before index 4, so the table name is never taken as
    // the clause. For 'select * from t where a = 1 order by b desc' the search gives orderAt 8 and
    // rest 4.
    for (qsizetype i = tokens.size() - 2; i > 3; --i) {
        if (tokens[i].isWord("order") && tokens[i + 1].isWord("by")) {
            orderAt = i;
            break;
        }
    }
    if (orderAt < tokens.size()) {
        const qsizetype rest = tokens.size() - orderAt;
        if (rest < 3 || rest > 4 || !isIdentifier(tokens[orderAt + 2].text))
            unsupported();
        statement.orderColumn = identifierName(tokens[orderAt + 2].text);
        if (rest == 4) {
            if (tokens[orderAt + 3].isWord("desc"))
                statement.descending = true;
            else if (!tokens[orderAt + 3].isWord("asc"))
                unsupported();
        }
    }

    if (orderAt > 4) {
        // Anything between the table and the order clause must be where followed by at least one
        // token; the condition runs from token 5's start to the end of the token before order.
        if (!tokens[4].isWord("where") || orderAt == 5)
            unsupported();
        const qsizetype from = tokens[5].start;
        const qsizetype to = tokens[orderAt - 1].end;
        statement.condition = sql.mid(from, to - from);
    }
    return statement;
}
