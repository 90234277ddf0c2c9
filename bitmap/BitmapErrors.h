#pragma once

#include <QString>

// The texts of the errors that reading a picture value can end with.
namespace BitmapErrors {

// The value is not a bitmap this reader can make a picture of.
inline QString notValid()
{
    return QStringLiteral("Bitmap image is not valid");
}

// A part of the value that must be read whole is cut short.
inline QString streamRead()
{
    return QStringLiteral("Stream read error");
}

} // namespace BitmapErrors
