#pragma once

#include <QByteArray>

// The memory of this process as the kernel counts it.
namespace ProcessMemory {

// A field of /proc/self/status (VmRSS, RssAnon, RssFile, VmHWM…) in MB; -1 when it cannot be read.
double statusMegabytes(const QByteArray& field);

} // namespace ProcessMemory
