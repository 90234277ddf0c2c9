#include "app/SingleInstance.h"

#include "app/LocalSocket.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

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

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
    QFile::remove(m_name);
    return m_server.listen(m_name) ? Role::First : Role::Alone;
}

bool SingleInstance::findRunning()
{
    // Without the lock: a start that is claiming the name meanwhile is found by this one's claim.
    return !m_name.isEmpty() && connectToRunning();
}

bool SingleInstance::connectToRunning()
{
    m_fd = LocalSocket::connectTo(m_name);
    return m_fd >= 0;
}

bool SingleInstance::handOver(const StartRequest& request, std::chrono::milliseconds timeout)
{
    return m_fd >= 0 && LocalSocket::sendAll(m_fd, InstanceMessage::encode(request), timeout) &&
           LocalSocket::receiveByte(m_fd, timeout) == InstanceMessage::Done;
}
