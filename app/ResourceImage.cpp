/*
 * Decodes a picture with only the named format's reader, never guessing the format.
 */
#include "app/ResourceImage.h"

#include <QImageReader>

QImage resourceImage(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
