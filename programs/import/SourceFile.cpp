#include "programs/import/SourceFile.h"

#include "programs/import/Dictzip.h"
#include "programs/import/SourceError.h"

#include <QFile>

namespace Import {

QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw sourceError(path, QStringLiteral("okunamadı (%1)").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw sourceError(path, QStringLiteral("okunamadı (%1)").arg(file.errorString()));
    return bytes;
}

QByteArray readDataFile(const QString& path)
{
    QByteArray bytes = readSourceFile(path);
    if (path.endsWith(QLatin1String(".dz")) || path.endsWith(QLatin1String(".gz")))
        return inflateGzip(bytes);
    return bytes;
}

} // namespace Import
