#include "app/InstanceName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace InstanceName {

QString runtimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir::tempPath() + QStringLiteral("/kavrel-runtime-%1").arg(getuid());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(folder);
    const bool own = info.isDir() && !info.isSymLink() && info.ownerId() == getuid() &&
                     info.permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    return own ? folder : QString();
}

QString canonicalPath(const QString& databasePath)
{
    const QFileInfo file(databasePath);
    const QString resolved = file.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    const QString folder = file.absoluteDir().canonicalPath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + u'/' + file.fileName();
}

QString serverName(const QString& runtimeFolder, uint userId, const QString& databasePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(userId));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(canonicalPath(databasePath).toUtf8());
    return runtimeFolder + QStringLiteral("/kavrel-") +
           QString::fromLatin1(hash.result().toHex().left(24));
}

QString forDatabase(const QString& databasePath)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : serverName(folder, getuid(), databasePath);
}

} // namespace InstanceName
