#include "app/InstanceServer.h"

#include "app/LocalSocket.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A start sends its request at once; a connection that stays incomplete this long is dropped.
constexpr auto kReadDeadline = 10s;

// One later start's connection: gathers one frame, no more, then ends.
class Connection : public QObject {
public:
    Connection(int fd, InstanceServer* server)
        : QObject(server)
        , m_fd(fd)
        , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, [this, server] { read(server); });
        QTimer::singleShot(kReadDeadline, this, [this] { end(); });
    }
    ~Connection() override { ::close(m_fd); }

private:
    void read(InstanceServer* server)
    {
        // Never more than the frame that the header announces, or than the largest frame.
        const qsizetype wanted = m_frame.size() < InstanceMessage::HeaderSize
                                     ? InstanceMessage::HeaderSize
                                     : InstanceMessage::frameSize(m_frame);
        char buffer[InstanceMessage::HeaderSize + InstanceMessage::MaxPayloadSize];
        const ssize_t got = ::recv(m_fd, buffer, size_t(wanted - m_frame.size()), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {
            end();
            return;
        }
        m_frame.append(buffer, got);
        const qsizetype size = InstanceMessage::frameSize(m_frame);
        if (size < 0) {
            end();
            return;
        }
        if (size == 0 || m_frame.size() < size)
            return;
        m_notifier->setEnabled(false);
        if (const std::optional<StartRequest> request = InstanceMessage::decode(m_frame)) {
            emit server->requested(*request);
            LocalSocket::sendAll(m_fd, QByteArrayView(&InstanceMessage::Done, 1), 1s);
        }
        end();
    }

    void end()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier* m_notifier;
    QByteArray m_frame;
};

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
{
}

InstanceServer::~InstanceServer()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    QFile::remove(m_name);
}

bool InstanceServer::listen(const QString& name)
{
    const LocalSocket::Listen result = LocalSocket::listenAt(name, m_fd);
    m_addressInUse = result == LocalSocket::Listen::AddressInUse;
    if (result != LocalSocket::Listen::Listening)
        return false;
    m_name = name;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::serve()
{
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void InstanceServer::accept()
{
    int fd = -1;
    while ((fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0)
        new Connection(fd, this);
}
