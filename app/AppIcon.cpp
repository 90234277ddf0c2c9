#include "app/AppIcon.h"

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/app/kavrel-%1.png").arg(size), QSize(size, size));
    return icon;
}
