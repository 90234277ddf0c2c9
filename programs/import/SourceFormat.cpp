#include "programs/import/SourceFormat.h"

#include "legacy/JetHeader.h"
#include "programs/import/DictdSource.h"
#include "programs/import/SourceFile.h"
#include "programs/import/StarDictSource.h"
#include "programs/import/TabSource.h"

#include <QFileInfo>

namespace Import {
namespace {

// The endings of the files of dictd and StarDict dictionaries, longest first.
const QStringList dictionaryEndings = {
    QStringLiteral(".dict.dz"), QStringLiteral(".idx.gz"), QStringLiteral(".index"),
    QStringLiteral(".dict"),    QStringLiteral(".ifo"),    QStringLiteral(".idx"),
    QStringLiteral(".syn"),
};

// The path without the ending of a dictionary file.
QString baseName(const QString& path)
{
    for (const QString& ending : dictionaryEndings) {
        if (path.endsWith(ending))
            return path.chopped(ending.size());
    }
    return path;
}

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

QString requireFile(const QString& path)
{
    if (!isFile(path))
        throw missingFileError(path);
    return path;
}

// The definitions of a dictd dictionary: the file given, else the compressed one beside the
// index when there is one (of any kind: it is refused by name when it is not a regular file).
QString dictdData(const QString& path, const QString& base)
{
    if (path.endsWith(QLatin1String(".dict")) || path.endsWith(QLatin1String(".dict.dz")))
        return path;
    const QString compressed = base + QStringLiteral(".dict.dz");
    return QFileInfo::exists(compressed) ? compressed : base + QStringLiteral(".dict");
}

} // namespace

std::optional<Format> formatNamed(const QString& name)
{
    if (name == QLatin1String("dictd"))
        return Format::Dictd;
    if (name == QLatin1String("stardict"))
        return Format::StarDict;
    if (name == QLatin1String("tab"))
        return Format::Tab;
    if (name == QLatin1String("mdb"))
        return Format::Mdb;
    return std::nullopt;
}

Format recogniseFormat(const QString& path)
{
    const QString base = baseName(path);
    if (isFile(base + QStringLiteral(".ifo")))
        return Format::StarDict;
    if (isFile(base + QStringLiteral(".index")))
        return Format::Dictd;
    requireFile(path);
    return JetHeader::isJetFile(path) ? Format::Mdb : Format::Tab;
}

bool isJetDatabase(const QString& path, std::optional<Format> format)
{
    return format ? *format == Format::Mdb : JetHeader::isJetFile(path);
}

Source readSource(const QString& path, Format format)
{
    const QString base = baseName(path);
    switch (format) {
    case Format::Dictd:
        return readDictd(requireFile(base + QStringLiteral(".index")),
                         requireFile(dictdData(path, base)));
    case Format::StarDict:
        return readStarDict(requireFile(base + QStringLiteral(".ifo")));
    case Format::Tab:
        return readTab(requireFile(path));
    case Format::Mdb:
        break;
    }
    return {};
}

} // namespace Import
