#pragma once

#include "app/InstanceMessage.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QLocalSocket;

// The running program's end of the local socket: reads each later start's request, reports it
// once the program serves, one at a time, and answers a start that still waits once its request
// has been carried out. A malformed or oversized message, or one that does not come whole in
// time, ends its connection and nothing else. When the socket is lost (its file removed, or no
// descriptor left to accept a connection with), the server listens again a moment later.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // A start sends its request at once; a connection whose request is still incomplete after
    // this long is dropped.
    static constexpr std::chrono::seconds ReadDeadline{10};
    // How long the server waits before it listens again once its socket is lost.
    static constexpr std::chrono::seconds ListenAgainPause{1};

    explicit InstanceServer(QObject* parent = nullptr);

    // Listens at the path, readable and writable by the user only, first removing a file left
    // there: only the holder of the name's lock may. False when the socket cannot be made.
    // Later starts that connect are heard, but their requests wait until serve().
    bool listen(const QString& path);
    // Reports the requests of later starts from now on: called once something carries them out,
    // so that none is answered as done while nobody has heard it.
    void serve();

signals:
    // A whole request came; the start that sent it hears that it is done when this returns.
    void requested(const StartRequest& request);

private:
    struct Pending {
        QPointer<QLocalSocket> connection;
        StartRequest request;
    };

    bool listenAtPath();
    void accept();
    void read(QLocalSocket* connection, QTimer* deadline);
    void carryOut();
    void checkSocket();

    QString m_path;
    QLocalServer m_server;
    // Sees the socket's file go, whoever removed it.
    QFileSystemWatcher m_watcher;
    QTimer m_listenAgain;
    QList<Pending> m_pending;
    bool m_serving = false;
    bool m_carryingOut = false;
};
