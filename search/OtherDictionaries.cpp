#include "search/OtherDictionaries.h"

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/HeadwordIndex.h"
#include "data/ResultRows.h"
#include "data/Sqlite.h"
#include "text/LocativeName.h"
#include "text/TurkishText.h"

namespace OtherDictionaries {

namespace {

// The rows of the table whose headword is the word; the pages of its index that were read go
// back to the system.
int headwordCount(DbConnection& connection, const QString& table, const QString& word)
{
    const std::shared_ptr<const HeadwordIndex> index = connection.headwordIndex(table);
    const auto count = int(ResultRows::countWithHeadword(*index, word));
    index->releasePages();
    return count;
}

// The rows of the table whose descriptions the patterns select, as the search selects them.
int descriptionCount(DbConnection& connection, const QString& table,
                     const ResultRows::Patterns& patterns)
{
    const std::shared_ptr<const HeadwordIndex> index = connection.headwordIndex(table);
    const auto count = int(ResultRows::matching(connection, index, table, patterns).size());
    index->releasePages();
    return count;
}

} // namespace

QList<Found> find(DbConnection& connection, const WordSearch::Search& search,
                  const std::function<bool()>& abandoned)
{
    const QString word = TurkishText::trimmed(search.word);
    if (word.isEmpty())
        return {};
    // The description's patterns only: the headwords are counted whole.
    ResultRows::Patterns descriptionPatterns;
    descriptionPatterns.description =
        ResultRows::patternsOf(WordSearch::request(search)).description;
    const SqliteReadTransaction read(connection.database());
    // A table that the file lacks, or that cannot serve a result, has nothing to count.
    const auto readable = [&connection](const QString& table) {
        const TableShape& shape = connection.tableShape(table);
        return !shape.missing && !shape.problem;
    };
    const auto searched = [&search](const QString& table) {
        return search.tables.contains(table, Qt::CaseInsensitive);
    };
    for (const QString& table : search.tables) {
        if (readable(table) && headwordCount(connection, table, word) > 0)
            return {};
    }
    QList<Found> found;
    for (const QString& caption : Catalogue::leafCaptions()) {
        if (abandoned && abandoned())
            break;
        const QString table = Catalogue::tableFor(caption);
        if (searched(table) || !readable(table))
            continue;
        Found dictionary{caption, table, headwordCount(connection, table, word), 0};
        if (!descriptionPatterns.description.empty())
            dictionary.descriptions = descriptionCount(connection, table, descriptionPatterns);
        if (dictionary.headwords > 0 || dictionary.descriptions > 0)
            found.append(dictionary);
    }
    return found;
}

QString itemText(const Found& found)
{
    QStringList counts;
    if (found.headwords > 0)
        counts.append(QString::number(found.headwords) + QStringLiteral(" kelime"));
    if (found.descriptions > 0)
        counts.append(QString::number(found.descriptions) + QStringLiteral(" açıklamada"));
    return LocativeName::of(found.caption) + QLatin1Char(' ') + counts.join(QStringLiteral(", "));
}

} // namespace OtherDictionaries
