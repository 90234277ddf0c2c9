#include "app/SingleInstance.h"

#include <QLocalServer>

using namespace std::chrono_literals;

namespace {

// How long a start waits for another that is claiming the name at the same moment.
constexpr auto kLockWait = 10s;
// A program that listens accepts at once, whatever it is busy with: the system queues the
// connection.
constexpr int kConnectWait = 1000;

} // namespace

SingleInstance::SingleInstance(const QString& name)
    : m_name(name)
{
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_name.isEmpty())
        return Role::Alone;
    QLockFile lock(m_name + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWait))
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
    if (m_name.isEmpty())
        return false;
    QLockFile lock(m_name + QStringLiteral(".lock"));
    return lock.tryLock(kLockWait) && connectToRunning();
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
