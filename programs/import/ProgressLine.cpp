/*
 * Builds the one-line terminal progress display from the entries done, the total and the seconds
 * elapsed.
 */
#include "programs/import/ProgressLine.h"

#include <algorithm>

namespace Import {

QString progressLine(qint64 done, qint64 total, double seconds, int width)
{
    // With width 30, 1234 of 36589 gives 37020/36589 = 1 filled cell; the clamp caps overruns, and
    // a total of 0 shows a full bar.
    const qint64 filled = total > 0 ? std::clamp<qint64>(done * width / total, 0, width) : width;
    const QString bar = QString(filled, u'#') + QString(width - filled, u'.');
    const qint64 rate = seconds > 0 ? qint64(done / seconds) : 0;
    return QStringLiteral("[%1] %2/%3 girdi, %4 girdi/sn")
        .arg(bar, QString::number(done), QString::number(total), QString::number(rate));
}

} // namespace Import
