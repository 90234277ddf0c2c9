#include "app/TrayIcon.h"

#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon()
    : m_icon(std::make_unique<QSystemTrayIcon>())
{
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::setHint(const QString& hint)
{
    m_icon->setToolTip(hint);
}

QString SystemTrayIcon::hint() const
{
    return m_icon->toolTip();
}

void SystemTrayIcon::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
}

void SystemTrayIcon::setActive(bool active)
{
    m_active = active;
    m_icon->setVisible(active);
}
