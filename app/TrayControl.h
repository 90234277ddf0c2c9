#pragma once

#include "app/TrayCalls.h"
#include "app/TrayIcon.h"
#include "app/TrayTimer.h"
#include "app/TrayWindow.h"

#include <QIcon>
#include <QString>

#include <memory>

// The tray icon of the main window: while active its icon stays in the notification area; a
// click hides the window to the tray or brings it back, a menu request shows the window's pop-up
// menu, and minimising hides the window to the tray while the icon is shown there.
class TrayControl final : private TrayIcon::Listener, private TrayWindow::Listener {
public:
    TrayControl(std::unique_ptr<TrayIcon> icon, std::unique_ptr<TrayWindow> window,
                std::unique_ptr<TrayTimer> timer);
    // Takes the icon out of the tray at once: the program is ending and cannot wait to retry.
    ~TrayControl();

    void setHint(const QString& hint);
    QString hint() const { return m_hint; }
    void setIcon(const QIcon& icon);
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The window comes to the front, active, brought back when it is hidden to the tray or
    // minimised.
    void bringToFront();

    bool isInTray() const { return m_inTray; }
    bool isHiddenToTray() const { return m_hidden; }

private:
    void activated(TrayIcon::Activation activation) override;
    void trayCreated() override;
    void minimised() override;

    void add();
    void remove();
    bool isShown() const;
    void hideToTray();
    void restore();

    std::unique_ptr<TrayIcon> m_icon;
    std::unique_ptr<TrayWindow> m_window;
    std::unique_ptr<TrayTimer> m_timer;
    TrayCalls m_calls;
    QString m_hint;
    bool m_active = false;
    bool m_inTray = false;
    bool m_hidden = false;
};
