#pragma once

#include <QImage>
#include <QString>

// A picture compiled into the program, decoded by Qt's reader of the given format ("png", "bmp"
// built in; "jpeg" from its plug-in); a null image when the picture is missing or unreadable.
// Left to guess, or even told the format, Qt's image reader first loads every image plug-in
// installed to ask it about the file, which costs more at start-up than the decoding itself;
// the format of a picture of our own is known, so only that format's plug-in is loaded.
QImage resourceImage(const QString& path, const char* format);
