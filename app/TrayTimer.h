#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// A one-shot timer of the user-interface thread; tests put in one that they fire themselves.
class TrayTimer {
public:
    virtual ~TrayTimer() = default;

    // Calls timeout once after the interval, unless stopped or started anew before.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> timeout) = 0;
    virtual void stop() = 0;
};

// The timer of the running program, on Qt's event loop.
class QtTrayTimer : public TrayTimer {
public:
    QtTrayTimer();

    void start(std::chrono::milliseconds interval, std::function<void()> timeout) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_timeout;
};
