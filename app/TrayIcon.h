#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QSystemTrayIcon;
class QTimer;

// What the notification area answers to an add, modify or delete of the icon.
enum class TrayAnswer {
    Done,
    // No answer in time, or no tray to answer: worth asking again.
    NoAnswer,
    Refused,
};

// The program's icon in the desktop's notification area, as the platform offers it.
class TrayIcon {
public:
    enum class Activation { Click, DoubleClick, MiddleClick, MenuRequest };

    // Who hears what happens on the icon and to the tray.
    class Listener {
    public:
        virtual void activated(Activation activation) = 0;
        // A notification area appeared: a panel started or restarted.
        virtual void trayCreated() = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~TrayIcon() = default;

    virtual void setListener(Listener* listener) = 0;
    virtual void setHint(const QString& hint) = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual TrayAnswer add() = 0;
    // Sends icon and hint again; Done tells that the icon is in the tray.
    virtual TrayAnswer modify() = 0;
    virtual TrayAnswer remove() = 0;
    // Whether the icon is in a notification area now: it was put in and a tray still runs.
    virtual bool isShownInTray() const = 0;
};

// The notification-area icon of the desktop, through Qt's system tray.
class SystemTrayIcon : public QObject, public TrayIcon {
    Q_OBJECT
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;

    void setListener(Listener* listener) override { m_listener = listener; }
    void setHint(const QString& hint) override;
    void setIcon(const QIcon& icon) override;
    TrayAnswer add() override;
    TrayAnswer modify() override;
    TrayAnswer remove() override;
    bool isShownInTray() const override;

private:
    void watchTray();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    QTimer* m_trayWatch;
    bool m_trayAvailable = false;
    Listener* m_listener = nullptr;
};
