#include "programs/import/Importer.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "programs/import/DescriptionDocument.h"
#include "programs/import/Headword.h"
#include "programs/import/JetImport.h"
#include "programs/import/QueuedTableWriter.h"

namespace Import {

Result importDictionary(const Options& options, const Progress& progress, const StopCheck& stop)
{
    const CatalogueNode* leaf = Catalogue::leafFor(options.caption);
    if (leaf == nullptr && !options.caption.isEmpty())
        throw EngineError(QStringLiteral("«%1» adında bir sözlük yok (sözlükler: kavrel-import "
                                         "--liste)")
                              .arg(options.caption));
    const Format format = options.format ? *options.format : recogniseFormat(options.sourcePath);
    if (format == Format::Mdb)
        return importJetDatabase(options, progress, stop);
    if (leaf == nullptr)
        throw EngineError(QStringLiteral("--sozluk gerekli (sözlükler: kavrel-import --liste)"));
    const Source source = readSource(options.sourcePath, format);
    // An empty source is a mistake more likely than a wish, above all with --degistir.
    if (source.entries.isEmpty())
        throw EngineError(options.sourcePath + QStringLiteral(": kaynakta hiç girdi yok"));

    Result result;
    result.table = leaf->table;
    result.warnings = source.warnings;
    QStringList headwords;
    headwords.reserve(source.entries.size());
    for (const SourceEntry& entry : source.entries)
        headwords.append(storedHeadword(entry, result.warnings));
    stopIfAsked(stop);

    try {
        // The rows go into the file on the writer's thread while the next descriptions are made.
        QueuedTableWriter writer(options.databasePath, leaf->table, options.replace);
        DescriptionWriter descriptions(stop);
        const qint64 total = source.entries.size();
        for (qint64 i = 0; i < total; ++i) {
            stopIfAsked(stop);
            const SourceEntry& entry = source.entries[i];
            writer.add(headwords[i], descriptions.rtf(entry.parts, entry.place, result.warnings));
            progress(i + 1, total);
        }
        // The last chance: a Ctrl+C that came during the last entry still leaves the file as it
        // was.
        stopIfAsked(stop);
        writer.commit();
        result.added = total;
    } catch (const EngineError& error) {
        throw EngineError(options.databasePath + QStringLiteral(": ") + error.message());
    }
    return result;
}

} // namespace Import
