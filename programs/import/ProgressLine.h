#pragma once

#include <QString>

namespace Import {

// The progress line of an import on a terminal: a bar of `width` cells, the entries done of the
// total and the rate, as "[#####.....] 1234/36589 girdi, 9876 girdi/sn".
QString progressLine(qint64 done, qint64 total, double seconds, int width = 30);

} // namespace Import
