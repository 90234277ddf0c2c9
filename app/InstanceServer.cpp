#include "app/InstanceServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A start sends its request at once; a connection that stays incomplete this long is dropped.
constexpr auto kReadDeadline = 10s;

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& name)
{
    return m_server->listen(name);
}

bool InstanceServer::addressInUse() const
{
    return m_server->serverError() == QAbstractSocket::AddressInUseError;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(InstanceMessage::HeaderSize + InstanceMessage::MaxPayloadSize);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(kReadDeadline, socket, &QLocalSocket::abort);
        read(socket);
    }
}

void InstanceServer::read(QLocalSocket* socket)
{
    // Only the header is read until the frame is whole, so that no more than one frame's bytes
    // are ever held.
    const QByteArray header = socket->peek(InstanceMessage::HeaderSize);
    const qsizetype size = InstanceMessage::frameSize(header);
    if (size < 0) {
        socket->abort();
        return;
    }
    if (size == 0 || socket->bytesAvailable() < size)
        return;
    const std::optional<StartRequest> request = InstanceMessage::decode(socket->read(size));
    // One request per connection: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (!request) {
        socket->abort();
        return;
    }
    emit requested(*request);
    socket->write(&InstanceMessage::Done, 1);
    socket->disconnectFromServer();
}
