#include "app/AppIcon.h"

#include <QDirIterator>

QIcon applicationIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/app/icon"), QDir::Files);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}
