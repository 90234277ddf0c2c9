#pragma once

#include <QIcon>
#include <QString>

#include <memory>

class QSystemTrayIcon;

// The program's icon in the desktop's notification area.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    virtual void setHint(const QString& hint) = 0;
    virtual QString hint() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setActive(bool active) = 0;
    virtual bool isActive() const = 0;
};

// The notification-area icon of the desktop, through Qt's system tray.
class SystemTrayIcon : public TrayIcon {
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;

    void setHint(const QString& hint) override;
    QString hint() const override;
    void setIcon(const QIcon& icon) override;
    void setActive(bool active) override;
    bool isActive() const override { return m_active; }

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_active = false;
};
