/*
 * Routes add, modify and remove of the icon through TrayCalls, so only one notification-area call
 * runs at a time. It listens to the icon for clicks and new trays, and to the window for
 * minimising. m_inTray follows what finished calls report, and m_hidden tracks hiding to the tray.
 * m_calls holds references to the icon and timer, so those members must be built before it.
 */
#include "app/TrayControl.h"

TrayControl::TrayControl(std::unique_ptr<TrayIcon> icon, std::unique_ptr<TrayWindow> window,
                         std::unique_ptr<TrayTimer> timer)
    : m_icon(std::move(icon))
    , m_window(std::move(window))
    , m_timer(std::move(timer))
    , m_calls(*m_icon, *m_timer)
{
    m_icon->setListener(this);
    m_window->setListener(this);
}

TrayControl::~TrayControl()
{
    m_calls.cancel();
    // Listeners are cleared first, so no callback reaches an object that is being destroyed.
    m_icon->setListener(nullptr);
    m_window->setListener(nullptr);
    if (m_active) {
        m_window->watchMinimising(false);
        // The icon is removed directly, not queued, because there is no time left to retry.
        m_icon->remove();
    }
}

void TrayControl::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    m_icon->setHint(hint);
}

void TrayControl::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
    // A Modify is queued only while the icon is in the tray; its result is not used.
    if (m_inTray)
        m_calls.run(TrayCalls::Call::Modify);
}

void TrayControl::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_window->watchMinimising(active);
    if (active) {
        add();
    } else {
        // Cancelling first stops a waiting add from retrying after the remove.
        m_calls.cancel();
        remove();
    }
}

void TrayControl::add()
{
    // A refused add, or one still unanswered after MaxWaits waits, leaves m_inTray false.
    m_calls.run(TrayCalls::Call::Add, [this](bool succeeded) { m_inTray = succeeded; });
}

void TrayControl::remove()
{
    m_calls.run(TrayCalls::Call::Remove, [this](bool succeeded) {
        if (succeeded)
            m_inTray = false;
    });
}

void TrayControl::bringToFront()
{
    m_window->restore();
    m_hidden = false;
}

void TrayControl::activated(TrayIcon::Activation activation)
{
    switch (activation) {
    case TrayIcon::Activation::Click:
        // The window counts as not shown when it is hidden or minimised, so a click brings it
        // back.
        if (isShown())
            hideToTray();
        else
            restore();
        break;
    case TrayIcon::Activation::MenuRequest:
        m_window->showMenu();
        break;
    // The first click of a double-click has acted already.
    case TrayIcon::Activation::DoubleClick:
    case TrayIcon::Activation::MiddleClick:
        break;
    }
}

void TrayControl::trayCreated()
{
    // Whatever was under way was meant for the tray that went; the icon is put in anew.
    m_calls.cancel();
    // The remove is queued even when inactive, which hides any leftover icon and clears m_inTray.
    remove();
    if (m_active)
        add();
}

void TrayControl::minimised()
{
    // Without its icon in a notification area a hidden window could not be brought back; it
    // stays minimised as any window.
    if (m_active && m_inTray && m_icon->isShownInTray())
        hideToTray();
}

bool TrayControl::isShown() const
{
    return !m_hidden && !m_window->isMinimized();
}

void TrayControl::hideToTray()
{
    m_window->hide();
    m_hidden = true;
}

void TrayControl::restore()
{
    if (m_hidden || m_window->isMinimized())
        m_window->restore();
    // m_hidden is cleared even when the window needed no restoring.
    m_hidden = false;
}
