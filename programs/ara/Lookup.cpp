#include "programs/ara/Lookup.h"

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DescriptionWordCounts.h"
#include "data/EngineError.h"
#include "data/FoldedHeadwords.h"
#include "data/ResultRows.h"
#include "data/Sqlite.h"
#include "data/TableShape.h"
#include "richtext/DescriptionSearch.h"
#include "richtext/DescriptionValue.h"
#include "search/WordSearch.h"
#include "search/WordSuggestions.h"
#include "text/Suggestions.h"
#include "text/WordCounts.h"

namespace Ara {

void lookUp(DbConnection& connection, const QString& caption, const QString& word, bool insideWord,
            bool insideDescription, const std::function<void(const Entry&)>& each)
{
    // The search inside descriptions matches the text that the pane shows, as in the window.
    connection.setDescriptionText(descriptionSearchText);
    DbQuery query(&connection);
    // The keys and every row printed are of one committed version of the file.
    const SqliteReadTransaction read(connection.database());
    // The word box takes no more than this; a longer word is cut as a paste into it is.
    WordSearch::run(query, {Catalogue::tablesUnder(caption), word.left(WordSearch::MaxWordLength),
                            insideWord, insideDescription});
    const QString headword = QStringLiteral("f_kelime");
    const QString description = QStringLiteral("f_aciklama");
    for (int row = 0; row < query.recordCount(); ++row) {
        // A row that cannot be read ends the lookup with its error.
        if (const QueryMove move = query.moveTo(row); move.failure)
            throw EngineError(*move.failure);
        each({Catalogue::captionOf(query.table(row)), query.fieldText(headword),
              RichText::descriptionPlainText(query.fieldValue(description))});
    }
    query.close();
}

void prepare(DbConnection& connection, const QString& caption, bool insideDescription)
{
    connection.setDescriptionText(descriptionSearchText);
    const SqliteReadTransaction read(connection.database());
    const bool several = !Catalogue::nodeFor(caption)->isLeaf();
    for (const QString& table : Catalogue::tablesUnder(caption)) {
        const TableShape& shape = connection.tableShape(table);
        // A file made before a dictionary was added lacks its table.
        if (shape.missing && several)
            continue;
        if (shape.problem)
            throw EngineError(*shape.problem);
        ResultRows::derive(connection, table, insideDescription);
    }
}

QStringList suggestions(DbConnection& connection, const QString& caption, const QString& word,
                        int limit)
{
    const QString table = Catalogue::tableFor(caption);
    const FoldedHeadwords headwords(connection.headwordIndex(table));
    // Ranked by the words of the database's Turkish text, as the window ranks them.
    const std::shared_ptr<const WordCounts> counts =
        WordSuggestions::countsTurkish(table)
            ? DescriptionWordCounts::ofFile(connection.path(), descriptionSearchText)
            : nullptr;
    return Suggestions::of(headwords, word.left(WordSearch::MaxWordLength), limit,
                           {WordSuggestions::stemsFor(table), counts.get()});
}

} // namespace Ara
