/*
 * Fills one dictionary table through the fixture and opens the model's result on it through a
 * connection that points at the fixture's file. Rows added before open() are the ones the result
 * sees.
 */
#include "tests/support/BoundResult.h"

BoundResult::BoundResult(bool readOnly)
{
    fixture.createTable(kTable);
    connection.setPath(fixture.path());
    connection.setReadOnly(readOnly);
}

void BoundResult::add(const QString& headword, std::optional<QString> description)
{
    fixture.insert(kTable, {headword, std::move(description)});
}

void BoundResult::addPicture(const QString& headword, std::optional<QByteArray> picture)
{
    // Every picture row gets the same minimal RTF description, so picture rows differ from each
    // other only in headword and picture.
    fixture.insert(kTable, {headword, QStringLiteral("{\\rtf1 x}"), std::move(picture)});
}

void BoundResult::addWords(const QStringList& headwords)
{
    fixture.insertWords(kTable, headwords);
}

ResultModel::Failure BoundResult::open(const QStringList& headwordPatterns)
{
    if (!connection.isOpen())
        connection.open();
    return results.open({{kTable}, headwordPatterns, {}, QueryRequest::Order::HeadwordAscending});
}
