/*
 * Gives folder paths that end with the platform separator, among them the running executable's
 * folder.
 */
#include "desktop/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

QString withTrailingSeparator(const QString& path)
{
    const QChar separator = QDir::separator();
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

QString executableFolder()
{
    const QString file = QCoreApplication::applicationFilePath();
    // Without any separator, lastIndexOf returns -1, left(0) gives an empty path, and that stays
    // empty.
    return withTrailingSeparator(file.left(file.lastIndexOf(QDir::separator()) + 1));
}

} // namespace Paths
