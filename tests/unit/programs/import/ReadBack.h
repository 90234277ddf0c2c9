#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The rows of a dictionary as the program shows them: through the engine's word search on the
// caption's table, in the result's order.
struct ShownRow {
    QString headword;
    // The description value as stored.
    QVariant description;
    // What the description pane shows, as one line.
    QString text;
};

QList<ShownRow> rowsThroughSearch(const QString& databasePath, const QString& caption);

// The lines of a stored description, read into a document as the pane reads it: each
// paragraph and line break ends a line.
QString descriptionLines(const QVariant& description);

// Whether the characters of `word` in the description are all bold (false when the word is
// not there).
bool isBold(const QVariant& description, const QString& word);
