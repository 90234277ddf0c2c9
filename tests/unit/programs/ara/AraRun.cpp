/*
 * Runs Ara::run inside the test process, catching its standard output and error in memory buffers
 * and returning both with the exit status.
 */
#include "tests/unit/programs/ara/AraRun.h"

#include "programs/ara/AraCommand.h"

#include <QBuffer>

Ran runCommand(const QStringList& arguments, const QString& folder)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Ran ran;
    ran.status = Ara::run(arguments, folder, out, err);
    ran.out = out.data();
    ran.err = err.data();
    return ran;
}
