#pragma once

#include "app/InstanceMessage.h"

#include <QObject>

class QSocketNotifier;

// The running program's end of the local socket: reads each later start's request, reports it,
// and answers once it has been carried out. A malformed or oversized message, or one that does
// not come whole in time, ends its connection and nothing else.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Stops listening and removes the socket's file.
    ~InstanceServer() override;

    // Listens on the socket's path, readable and writable by the user only; false when a file
    // is in the way or the socket cannot be made. Later starts that connect wait until serve().
    bool listen(const QString& name);
    // Takes the requests of later starts from now on: called once something carries them out,
    // so that none is answered as done while nobody has heard it.
    void serve();
    // Whether the last listen() failed because a file is at the path.
    bool addressInUse() const { return m_addressInUse; }

signals:
    // A whole request came; the start that sent it hears that it is done when this returns.
    void requested(const StartRequest& request);

private:
    void accept();

    QString m_name;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_addressInUse = false;
};
