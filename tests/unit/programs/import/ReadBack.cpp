/*
 * Import tests use these helpers to read a database back the way the program shows it.
 * rowsThroughSearch runs the word search with an empty word and collects each row's headword, raw
 * description and its plain text. descriptionLines and isBold load one description into a
 * QTextDocument to check its line breaks and bold runs.
 */
#include "tests/unit/programs/import/ReadBack.h"

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "richtext/Description.h"
#include "richtext/DescriptionValue.h"
#include "search/WordSearch.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

// The rows are read by position, from 0 to recordCount() - 1.
QList<ShownRow> rowsThroughSearch(const QString& databasePath, const QString& caption)
{
    DbConnection connection;
    connection.setPath(databasePath);
    connection.open();
    DbQuery query(&connection);
    // The empty word: every row of the table, ordered by headword.
    WordSearch::run(query, {{Catalogue::tableFor(caption)}, QString(), false, false});
    QList<ShownRow> rows;
    for (int i = 0; i < query.recordCount(); ++i) {
        query.moveTo(i);
        const QVariant description = query.fieldValue(QStringLiteral("f_aciklama"));
        rows.append({query.fieldText(QStringLiteral("f_kelime")), description,
                     RichText::descriptionPlainText(description)});
    }
    return rows;
}

QString descriptionLines(const QVariant& description)
{
    QTextDocument document;
    RichText::loadDescription(document, description, QFont());
    // Soft breaks remain U+2028 in the plain text, so they are turned into '\n' to compare lines.
    return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

bool isBold(const QVariant& description, const QString& word)
{
    QTextDocument document;
    RichText::loadDescription(document, description, QFont());
    // Only the first case-sensitive match counts; if there is no match, the result is false.
    const QTextCursor found = document.find(word, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return false;
    // A cursor's charFormat is that of the character before it, so positions start+1 through end
    // cover exactly the found characters. For example, a match at 1..5 checks positions 2..5,
    // which are characters 1..4.
    for (int position = found.selectionStart() + 1; position <= found.selectionEnd(); ++position) {
        QTextCursor at(&document);
        at.setPosition(position);
        // Any weight below QFont::Bold fails, and heavier weights pass.
        if (at.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}
