#include "app/InstanceServer.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QScopedValueRollback>

namespace {

void drop(QLocalSocket* connection)
{
    connection->abort();
    connection->deleteLater();
}

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &InstanceServer::checkSocket);
    m_listenAgain.setSingleShot(true);
    m_listenAgain.setInterval(ListenAgainPause);
    connect(&m_listenAgain, &QTimer::timeout, this, [this] {
        if (!listenAtPath())
            m_listenAgain.start();
    });
}

bool InstanceServer::listen(const QString& path)
{
    m_path = path;
    return listenAtPath();
}

bool InstanceServer::listenAtPath()
{
    // The file goes out of sight first, so that its removal here is not taken for a loss.
    m_watcher.removePath(m_path);
    m_server.close();
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        return false;
    m_watcher.addPath(m_path);
    return true;
}

// QLocalServer stops listening, and removes its file, when it cannot accept a connection: with
// no descriptor left, say. Listening again at once would fail the same way with every start
// that tries to connect meanwhile, so the server pauses first.
void InstanceServer::checkSocket()
{
    if (m_server.isListening() && QFileInfo::exists(m_path))
        return;
    m_watcher.removePath(m_path);
    m_listenAgain.start();
}

void InstanceServer::serve()
{
    m_serving = true;
    carryOut();
}

void InstanceServer::accept()
{
    while (QLocalSocket* connection = m_server.nextPendingConnection()) {
        // Never more than the largest request is read ahead.
        connection->setReadBufferSize(InstanceMessage::HeaderSize +
                                      InstanceMessage::MaxPayloadSize);
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        auto* deadline = new QTimer(connection);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, connection, [connection] { drop(connection); });
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection, deadline] { read(connection, deadline); });
        deadline->start(ReadDeadline);
        read(connection, deadline);
    }
}

void InstanceServer::read(QLocalSocket* connection, QTimer* deadline)
{
    const qsizetype size =
        InstanceMessage::frameSize(connection->peek(InstanceMessage::HeaderSize));
    if (size < 0) {
        drop(connection);
        return;
    }
    if (size == 0 || connection->bytesAvailable() < size)
        return;
    // One request per connection: whatever follows it is not read.
    deadline->stop();
    disconnect(connection, &QLocalSocket::readyRead, this, nullptr);
    const std::optional<StartRequest> request = InstanceMessage::decode(connection->read(size));
    if (!request) {
        drop(connection);
        return;
    }
    m_pending.append({connection, *request});
    carryOut();
}

// A request may open a modal box, whose event loop hears the next ones: they wait their turn, and
// each connection is answered only while it is still there.
void InstanceServer::carryOut()
{
    if (!m_serving || m_carryingOut)
        return;
    const QScopedValueRollback<bool> carryingOut(m_carryingOut, true);
    while (!m_pending.isEmpty()) {
        const Pending next = m_pending.takeFirst();
        // A start that gave up waiting has closed its connection.
        if (!next.connection || next.connection->state() != QLocalSocket::ConnectedState)
            continue;
        emit requested(next.request);
        if (next.connection) {
            next.connection->write(&InstanceMessage::Done, 1);
            next.connection->disconnectFromServer();
        }
    }
}
