// kavrel-ara: looks a word up in Kavrel's dictionaries from a terminal.

#include "desktop/Paths.h"
#include "programs/ara/AraCommand.h"
#include "programs/ara/Guard.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char* argv[])
{
    return Ara::guarded(
        [&] {
            QCoreApplication application(argc, argv);
            QFile out;
            QFile err;
            // Written straight to the descriptors: a failed write shows at once, and nothing is
            // left to flush at exit.
            out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
            err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
            return Ara::run(QCoreApplication::arguments().mid(1), Paths::executableFolder(), out,
                            err);
        },
        STDERR_FILENO);
}
