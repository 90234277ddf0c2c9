#include "programs/import/JetImport.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "legacy/ConversionProcess.h"
#include "legacy/ConvertedDatabase.h"
#include "legacy/DictionaryTables.h"
#include "legacy/MdbDatabase.h"
#include "programs/import/TableWriter.h"

#include <QTemporaryDir>

namespace Import {
namespace {

struct SourceTable {
    QString table;
    QList<LegacyRow> rows;
};

// The Jet file as a source of rows: read here, or converted by the converter program into a file
// in `scratch` and read from there.
std::unique_ptr<LegacyDatabase> openSource(const Options& options, const StopCheck& stop,
                                           QTemporaryDir& scratch)
{
    if (options.converterProgram.isEmpty())
        return openJetDatabase(options.sourcePath);
    const QString converted = scratch.filePath(QStringLiteral("donusturulen.sqlite"));
    JetConversion::Outcome outcome;
    try {
        outcome = ConversionProcess::convert(
            options.converterProgram, options.sourcePath, converted,
            [&](const JetConversion::Progress&) { return !(stop && stop()); });
    } catch (const JetConversion::Stopped&) {
        throw Interrupted();
    } catch (const EngineError&) {
        // Ctrl+C reaches the child too, which may end before the stop is asked for.
        stopIfAsked(stop);
        throw;
    }
    return openConvertedDatabase(converted, outcome.rows.keys() + outcome.unknownTables,
                                 outcome.warnings);
}

// Reads the wanted tables of the old program's database whole; the warnings of the reading go to
// `warnings`.
QList<SourceTable> readTables(const Options& options, const QStringList& wanted,
                              const StopCheck& stop, QStringList& warnings)
{
    QList<SourceTable> tables;
    try {
        QTemporaryDir scratch;
        const std::unique_ptr<LegacyDatabase> source = openSource(options, stop, scratch);
        const QStringList names = source->tables();
        DictionaryTables::requireAny(names);
        for (const QString& name : DictionaryTables::unknown(names))
            warnings.append(QStringLiteral("«%1» tablosu bilinen bir sözlüğün değil; "
                                           "aktarılmadı")
                                .arg(name));
        for (const QString& table : wanted) {
            const QString name = DictionaryTables::nameIn(names, table);
            if (name.isEmpty()) {
                if (!options.caption.isEmpty())
                    throw EngineError(QStringLiteral("kaynakta %1 tablosu yok").arg(table));
                continue;
            }
            stopIfAsked(stop);
            SourceTable read{table, {}};
            source->readTable(name, [&](const LegacyRow& row) { read.rows.append(row); });
            tables.append(read);
        }
        warnings.append(source->warnings());
    } catch (const EngineError& error) {
        throw EngineError(options.sourcePath + QStringLiteral(": ") + error.message());
    }
    return tables;
}

// Adds the rows of the tables read to the dictionary database, in one transaction.
void writeTables(const Options& options, const QList<SourceTable>& tables, qint64 total,
                 const Progress& progress, const StopCheck& stop)
{
    try {
        std::optional<TableWriter> writer;
        qint64 done = 0;
        for (const SourceTable& table : tables) {
            if (writer)
                writer->switchTo(table.table, options.replace);
            else
                writer.emplace(options.databasePath, table.table, options.replace);
            for (const LegacyRow& row : table.rows) {
                stopIfAsked(stop);
                writer->add(row.headword, row.kind, row.description, row.picture);
                progress(++done, total);
            }
        }
        stopIfAsked(stop);
        writer->commit();
    } catch (const EngineError& error) {
        throw EngineError(options.databasePath + QStringLiteral(": ") + error.message());
    }
}

} // namespace

Result importJetDatabase(const Options& options, const Progress& progress, const StopCheck& stop)
{
    Result result;
    QStringList wanted = Catalogue::tables();
    if (const CatalogueNode* leaf = Catalogue::leafFor(options.caption)) {
        wanted = {leaf->table};
        result.table = leaf->table;
    }

    // The whole file is read before the database is opened: a damaged file changes nothing.
    const QList<SourceTable> tables = readTables(options, wanted, stop, result.warnings);
    qint64 total = 0;
    for (const SourceTable& table : tables)
        total += table.rows.size();
    if (total == 0)
        throw EngineError(options.sourcePath + QStringLiteral(": kaynakta hiç girdi yok"));
    stopIfAsked(stop);

    writeTables(options, tables, total, progress, stop);
    result.added = total;
    return result;
}

} // namespace Import
