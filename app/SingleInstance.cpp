#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// How long a later start pauses before it tries again to reach a program that does not listen
// yet, or that dropped its connection.
constexpr auto kRetryPause = 50ms;

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(deadline.remainingTime());
}

// Sends the frame and reads the answer before the deadline; false when the connection ends or
// the deadline passes first.
bool exchange(QLocalSocket& socket, const QByteArray& frame, const QDeadlineTimer& deadline)
{
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == InstanceMessage::Done;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& problem)
    : m_name(name)
    , m_problem(problem)
{
}

// The server goes before the lock: no later start finds the lock free while the socket is there.
SingleInstance::~SingleInstance() = default;
SingleInstance::SingleInstance(SingleInstance&&) noexcept = default;
SingleInstance& SingleInstance::operator=(SingleInstance&&) noexcept = default;

SingleInstance::Role SingleInstance::claim()
{
    m_role = m_name.isEmpty() ? Role::Alone : lock();
    return m_role;
}

SingleInstance::Role SingleInstance::lock()
{
    const QString path = m_name + QStringLiteral(".lck");
    m_lock = std::make_unique<QLockFile>(path);
    // Stale only when its process is gone, never for its age: a window may run for weeks, or be
    // stopped.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Role::First;
    const bool held = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    if (held)
        return Role::Later;
    m_problem = QStringLiteral("%1 kilidi alınamadı").arg(path);
    return Role::Alone;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<InstanceServer>();
    if (m_server->listen(m_name))
        return;
    m_problem = QStringLiteral("%1 soketi açılamadı").arg(m_name);
    m_role = Role::Alone;
    m_server.reset();
    m_lock.reset();
}

SingleInstance::HandOver SingleInstance::handOver(const StartRequest& request,
                                                  std::chrono::milliseconds wait)
{
    const QByteArray frame = InstanceMessage::encode(request);
    const QDeadlineTimer deadline(wait);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(remainingMs(deadline)) && exchange(socket, frame, deadline))
            return HandOver::Done;
        // Not listening yet, busy past the deadline, or gone: the lock tells the last.
        if (lock() == Role::First) {
            m_role = Role::First;
            return HandOver::TookOver;
        }
        if (deadline.hasExpired())
            return HandOver::Unanswered;
        const auto pause = std::min<std::chrono::milliseconds>(
            kRetryPause, std::chrono::milliseconds(deadline.remainingTime()));
        QThread::msleep(ulong(pause.count()));
    }
}
