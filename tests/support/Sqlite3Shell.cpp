/*
 * Runs the sqlite3 program on the file with one SQL argument, waiting thirty seconds at most. A
 * failure gives its standard error, and success gives an empty string.
 */
#include "tests/support/Sqlite3Shell.h"

#include <QProcess>

QString runSqlite3(const QString& path, const QString& sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {path, sql});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") +
               QString::fromUtf8(process.readAllStandardError());
    return {};
}
