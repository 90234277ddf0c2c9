/*
 * Finds a place for the running program's socket. It checks a runtime folder for its owner and for
 * who may write to it, then names the socket inside it from a hash of the user and the database's
 * resolved path, so that each pair of user and database gets its own socket.
 */
#include "app/InstanceName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace InstanceName {
namespace {

// Why the folder cannot hold the socket; empty when it can.
QString problemOf(const QString& folder)
{
    const QFileInfo info(folder);
    // QFileInfo follows links when answering its other questions, so a link is refused before
    // those checks would look at its target.
    if (info.isSymLink())
        return QStringLiteral("%1 bir klasör değil, bir bağ").arg(folder);
    if (!info.exists())
        return QStringLiteral("%1 klasörü yok").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 bir klasör değil").arg(folder);
    if (info.ownerId() != getuid())
        return QStringLiteral("%1 klasörü başka bir kullanıcının").arg(folder);
    if (info.permissions() & (QFile::WriteGroup | QFile::WriteOther))
        return QStringLiteral("%1 klasörüne başkaları da yazabiliyor").arg(folder);
    return QString();
}

} // namespace

Location runtimeFolder()
{
    QString folder = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QStringLiteral("/kavrel-runtime-%1").arg(getuid());
        // If the folder already exists, mkdir fails quietly and the checks below judge the folder
        // that is there.
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString problem = problemOf(folder);
    return problem.isEmpty() ? Location{folder, QString()} : Location{QString(), problem};
}

QString canonicalPath(const QString& databasePath)
{
    const QFileInfo file(databasePath);
    const QString resolved = file.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    // A file that is not there yet has no canonical path: its folder's resolved path is used
    // instead, and when the folder is missing too, the plain absolute path.
    const QString folder = file.absoluteDir().canonicalPath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + u'/' + file.fileName();
}

QString serverName(const QString& runtimeFolder, uint userId, const QString& databasePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(userId));
    // A zero byte separates the user id from the path, so the two fields cannot run together into
    // another pair's bytes.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(canonicalPath(databasePath).toUtf8());
    // The 24 hex characters keep 96 bits of the SHA-256 digest.
    return runtimeFolder + QStringLiteral("/kavrel-") +
           QString::fromLatin1(hash.result().toHex().left(24));
}

Location forDatabase(const QString& databasePath)
{
    const Location folder = runtimeFolder();
    // The folder's problem is passed on unchanged.
    if (folder.path.isEmpty())
        return folder;
    return {serverName(folder.path, getuid(), databasePath), QString()};
}

} // namespace InstanceName
