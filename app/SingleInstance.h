#pragma once

#include "app/InstanceMessage.h"
#include "app/InstanceServer.h"

#include <chrono>

// One running program per socket name. A start claims the name under a lock on a file beside the
// socket, so that of two starts at once one listens and the other finds it: either it reaches a
// program that listens there, or it listens itself, taking over a socket file that nothing
// answers on (left by a program that was killed).
class SingleInstance {
public:
    enum class Role {
        // This start listens: it opens the window.
        First,
        // Another program listens: this start hands its request over.
        Later,
        // The name cannot be had: this start opens its window without listening.
        Alone,
    };

    // An empty name makes every start Alone.
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role claim();
    // Whether a program listens on the name, asked without claiming the name; when one does,
    // handOver() reaches it.
    bool findRunning();
    // The server of the First role.
    InstanceServer& server() { return m_server; }
    // In the Later role: sends the request and waits until the running program has carried it
    // out; false when it does not answer within the timeout.
    bool handOver(const StartRequest& request, std::chrono::milliseconds timeout);

private:
    bool connectToRunning();

    QString m_name;
    // The connection to the running program.
    int m_fd = -1;
    InstanceServer m_server;
};
