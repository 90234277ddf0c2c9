/*
 * Finds the first line of /proc/self/status that starts with "FIELD:" and turns its first number,
 * in kB, into MB. For example, "VmRSS:  20480 kB" gives 20.
 */
#include "bench/ProcessMemory.h"

#include <QFile>

namespace ProcessMemory {

double statusMegabytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace ProcessMemory
