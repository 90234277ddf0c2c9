#include "app/SingleInstance.h"

#include <QFile>
#include <QLocalServer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A program that listens accepts at once, whatever it is busy with: the system queues the
// connection.
constexpr int kConnectWait = 1000;

// An exclusive lock on a file, held until destruction; the system lets it go when the process
// ends however it ends, so that no lock outlives a killed program. The file stays, empty: a lock
// file removed while another start waits on it would let a third lock a new one at once.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

SingleInstance::SingleInstance(const QString& name)
    : m_name(name)
{
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_name.isEmpty())
        return Role::Alone;
    const FileLock lock(m_name + QStringLiteral(".lock"));
    if (!lock.isLocked())
        return Role::Alone;
    if (connectToRunning())
        return Role::Later;
    if (m_server.listen(m_name))
        return Role::First;
    if (!m_server.addressInUse())
        return Role::Alone;
    // Under the lock nobody else listens now: the file was left by a program that ended.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name) ? Role::First : Role::Alone;
}

bool SingleInstance::findRunning()
{
    // Without the lock: a start that is claiming the name meanwhile is found by this one's claim.
    return !m_name.isEmpty() && connectToRunning();
}

bool SingleInstance::connectToRunning()
{
    m_socket.connectToServer(m_name);
    return m_socket.waitForConnected(kConnectWait);
}

bool SingleInstance::handOver(const StartRequest& request, std::chrono::milliseconds timeout)
{
    m_socket.write(InstanceMessage::encode(request));
    while (m_socket.bytesToWrite() > 0) {
        if (!m_socket.waitForBytesWritten(int(timeout.count())))
            return false;
    }
    while (m_socket.bytesAvailable() < 1) {
        if (!m_socket.waitForReadyRead(int(timeout.count())))
            return false;
    }
    char answer = 0;
    return m_socket.getChar(&answer) && answer == InstanceMessage::Done;
}
