#pragma once

#include <QString>

// The folders the program finds its files in.
namespace Paths {

// The path with the platform's directory separator at its end (on Linux: appends '/'); an empty
// path stays empty.
QString withTrailingSeparator(const QString& path);

// The folder of the running executable, ending with the directory separator.
QString executableFolder();

} // namespace Paths
