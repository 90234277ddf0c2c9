#include "app/AppIcon.h"

#include "app/ResourceImage.h"

#include <QDirIterator>
#include <QPixmap>

#include <vector>

namespace {

std::vector<QImage> readIconImages()
{
    std::vector<QImage> images;
    QDirIterator sizes(QStringLiteral(":/app/icon"), QDir::Files);
    while (sizes.hasNext())
        images.push_back(resourceImage(sizes.next(), "png"));
    return images;
}

} // namespace

QIcon applicationIcon()
{
    // The window and the tray both ask for the icon at start-up: decoded once for both.
    static const std::vector<QImage> images = readIconImages();
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
