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
    QList<SourceTable> tables;
    qint64 total = 0;
    try {
        QTemporaryDir scratch;
        const std::unique_ptr<LegacyDatabase> source = openSource(options, stop, scratch);
        const QStringList names = source->tables();
        DictionaryTables::requireAny(names);
        for (const QString& name : DictionaryTables::unknown(names))
            result.warnings.append(QStringLiteral("«%1» tablosu bilinen bir sözlüğün değil; "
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
            total += read.rows.size();
            tables.append(read);
        }
        result.warnings.append(source->warnings());
    } catch (const EngineError& error) {
        throw EngineError(options.sourcePath + QStringLiteral(": ") + error.message());
    }
    if (total == 0)
        throw EngineError(options.sourcePath + QStringLiteral(": kaynakta hiç girdi yok"));
    stopIfAsked(stop);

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
        result.added = total;
    } catch (const EngineError& error) {
        throw EngineError(options.databasePath + QStringLiteral(": ") + error.message());
    }
    return result;
}

} // namespace Import
