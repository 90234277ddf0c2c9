#include "app/TrayIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// How often the shell looks whether a notification area has appeared.
constexpr int kTrayWatchMilliseconds = 2000;

} // namespace

SystemTrayIcon::SystemTrayIcon()
    : m_icon(std::make_unique<QSystemTrayIcon>())
    , m_trayWatch(new QTimer(this))
    , m_trayAvailable(QSystemTrayIcon::isSystemTrayAvailable())
{
    // Qt reports a click on the press and the second press of a double-click as a double-click,
    // so a double-click comes as one click and one double-click.
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (!m_listener)
                    return;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    m_listener->activated(Activation::Click);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    m_listener->activated(Activation::DoubleClick);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    m_listener->activated(Activation::MiddleClick);
                    break;
                case QSystemTrayIcon::Context:
                    m_listener->activated(Activation::MenuRequest);
                    break;
                case QSystemTrayIcon::Unknown:
                    break;
                }
            });
    // Qt tells of no tray that comes later; its availability is watched instead.
    connect(m_trayWatch, &QTimer::timeout, this, &SystemTrayIcon::watchTray);
    m_trayWatch->start(kTrayWatchMilliseconds);
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::watchTray()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    const bool appeared = available && !m_trayAvailable;
    m_trayAvailable = available;
    if (appeared && m_listener)
        m_listener->trayCreated();
}

void SystemTrayIcon::setHint(const QString& hint)
{
    m_icon->setToolTip(hint);
}

void SystemTrayIcon::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon.isNull() ? QApplication::windowIcon() : icon);
}

TrayAnswer SystemTrayIcon::add()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return TrayAnswer::NoAnswer;
    m_icon->show();
    return m_icon->isVisible() ? TrayAnswer::Done : TrayAnswer::Refused;
}

TrayAnswer SystemTrayIcon::modify()
{
    if (!m_icon->isVisible())
        return TrayAnswer::Refused;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return TrayAnswer::NoAnswer;
    // Qt passes a changed icon or tooltip on by itself.
    return TrayAnswer::Done;
}

TrayAnswer SystemTrayIcon::remove()
{
    m_icon->hide();
    return TrayAnswer::Done;
}

bool SystemTrayIcon::isShownInTray() const
{
    return m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}
