#pragma once

#include "app/InstanceMessage.h"
#include "app/InstanceServer.h"

#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

// One running program per name. The program that opens the window holds a lock file beside the
// socket for its whole life, and only it listens on the socket: the lock says who is alive. A
// lock left by a program whose process is gone is taken over, with its socket. A later start
// that finds the lock held hands its request over to the program that holds it and never touches
// its socket, however long that program takes to answer.
class SingleInstance {
public:
    enum class Role {
        // This start holds the name: it opens the window and listens.
        First,
        // A live program holds the name: this start hands its request over.
        Later,
        // The name cannot be had: this start opens its window without listening; problem() says
        // why.
        Alone,
    };

    enum class HandOver {
        // The running program carried the request out.
        Done,
        // It did not within the wait.
        Unanswered,
        // It ended meanwhile, and this start took the name: First from now on.
        TookOver,
    };

    // An empty name makes the start Alone, for the problem given.
    explicit SingleInstance(const QString& name = QString(), const QString& problem = QString());
    ~SingleInstance();
    SingleInstance(SingleInstance&&) noexcept;
    SingleInstance& operator=(SingleInstance&&) noexcept;

    Role claim();
    Role role() const { return m_role; }
    // Why this start is Alone.
    const QString& problem() const { return m_problem; }

    // In the First role, once there is an event loop: listens on the socket, taking over a file
    // left there. When it cannot, the start is Alone from then on and lets the name go.
    void listen();
    // The server of the First role, once it listens.
    InstanceServer& server() { return *m_server; }

    // In the Later role: sends the request to the program that holds the name and waits until it
    // has carried it out, connecting again while that program does not listen yet or drops the
    // connection, for at most the wait.
    HandOver handOver(const StartRequest& request, std::chrono::milliseconds wait);

private:
    // The lock's outcome: Later when a live program holds it.
    Role lock();

    QString m_name;
    QString m_problem;
    Role m_role = Role::Alone;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<InstanceServer> m_server;
};
