#include "programs/import/Importer.h"

#include "data/Catalogue.h"
#include "data/EngineError.h"
#include "programs/import/DescriptionDocument.h"
#include "programs/import/Headword.h"
#include "programs/import/TableWriter.h"

namespace Import {

Result importDictionary(const Options& options, const Progress& progress,
                        const std::atomic<bool>& stop)
{
    const CatalogueNode* leaf = Catalogue::leafFor(options.caption);
    if (leaf == nullptr)
        throw EngineError(QStringLiteral("«%1» adında bir sözlük yok (sözlükler: kavrel-import "
                                         "--liste)")
                              .arg(options.caption));
    const Format format = options.format ? *options.format : recogniseFormat(options.sourcePath);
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
    if (stop)
        throw Interrupted();

    try {
        TableWriter writer(options.databasePath, leaf->table, options.replace);
        DescriptionWriter descriptions;
        const qint64 total = source.entries.size();
        for (qint64 i = 0; i < total; ++i) {
            if (stop)
                throw Interrupted();
            const SourceEntry& entry = source.entries[i];
            writer.add(headwords[i], descriptions.rtf(entry.parts, entry.place, result.warnings));
            progress(i + 1, total);
        }
        writer.commit();
        result.added = total;
    } catch (const EngineError& error) {
        throw EngineError(options.databasePath + QStringLiteral(": ") + error.message());
    }
    return result;
}

} // namespace Import
