#include "app/TrayTimer.h"

QtTrayTimer::QtTrayTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The call may start the timer again, with a new function.
        const auto timeout = std::move(m_timeout);
        timeout();
    });
}

void QtTrayTimer::start(std::chrono::milliseconds interval, std::function<void()> timeout)
{
    m_timeout = std::move(timeout);
    m_timer.start(interval);
}

void QtTrayTimer::stop()
{
    m_timer.stop();
    m_timeout = nullptr;
}
