#include "app/Tray.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace {

// How often the tray looks whether a notification area has appeared.
constexpr std::chrono::milliseconds TrayWatchInterval{2000};

} // namespace

// The calls.

TrayCalls::TrayCalls(Perform perform, Wait wait, std::chrono::milliseconds interval)
    : m_perform(std::move(perform))
    , m_wait(std::move(wait))
    , m_interval(interval)
{
}

void TrayCalls::run(Call call, Finished finished)
{
    m_queue.push_back({call, std::move(finished)});
    if (!m_underWay)
        startNext();
}

void TrayCalls::cancel()
{
    m_queue.clear();
    m_underWay = false;
    m_waiting = false;
}

void TrayCalls::startNext()
{
    m_underWay = true;
    m_waits = 0;
    answered(m_perform(m_queue.front().call));
}

void TrayCalls::answered(TrayAnswer answer)
{
    switch (answer) {
    case TrayAnswer::Done:
        finish(true);
        break;
    case TrayAnswer::Refused:
        finish(false);
        break;
    case TrayAnswer::NoAnswer:
        if (m_waits == MaxWaits) {
            finish(false);
        } else {
            ++m_waits;
            m_waiting = true;
            m_wait(m_interval);
        }
        break;
    }
}

void TrayCalls::waited()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    // A call without an answer may still have been carried out: the icon may be there after an
    // add, or gone after a delete.
    const Call call = m_queue.front().call;
    if (call == Call::Add && m_perform(Call::Modify) == TrayAnswer::Done)
        return finish(true);
    if (call == Call::Remove && m_perform(Call::Modify) != TrayAnswer::Done)
        return finish(true);
    answered(m_perform(call));
}

void TrayCalls::finish(bool succeeded)
{
    Pending done = std::move(m_queue.front());
    m_queue.pop_front();
    m_underWay = false;
    // The caller hears of this call before the next one starts; it may queue or cancel calls.
    if (done.finished)
        done.finished(succeeded);
    if (!m_underWay && !m_queue.empty())
        startNext();
}

// The tray.

Tray::Tray(QWidget* window, QMenu* menu, Availability available,
           std::chrono::milliseconds retryWait)
    : m_window(window)
    , m_menu(menu)
    , m_available(std::move(available))
    , m_calls([this](TrayCalls::Call call) { return perform(call); },
              [this](std::chrono::milliseconds interval) { m_retry.start(interval); }, retryWait)
    , m_trayAvailable(m_available())
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_calls.waited(); });
    connect(&m_icon, &QSystemTrayIcon::activated, this, &Tray::activated);
    connect(&m_trayWatch, &QTimer::timeout, this, &Tray::watchTray);
    m_trayWatch.start(TrayWatchInterval);
}

Tray::~Tray()
{
    cancelCalls();
    if (m_active) {
        watchMinimising(false);
        removeIcon();
    }
}

void Tray::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    m_icon.setToolTip(hint);
}

void Tray::setIcon(const QIcon& icon)
{
    m_icon.setIcon(icon.isNull() ? QApplication::windowIcon() : icon);
    // Qt passes a changed icon on by itself; the call tells whether the tray still has it.
    if (m_inTray)
        m_calls.run(TrayCalls::Call::Modify);
}

void Tray::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    watchMinimising(active);
    if (active) {
        add();
    } else {
        cancelCalls();
        remove();
    }
}

void Tray::bringToFront()
{
    restoreWindow();
    m_hidden = false;
}

void Tray::trayCreated()
{
    // Whatever was under way was meant for the tray that went; the icon is put in anew.
    cancelCalls();
    remove();
    if (m_active)
        add();
}

void Tray::watchTray()
{
    const bool available = m_available();
    const bool appeared = available && !m_trayAvailable;
    m_trayAvailable = available;
    if (appeared)
        trayCreated();
}

// The user's clicks. Qt reports a click on the press and the second press of a double-click as
// a double-click, so a double-click comes as one click and one double-click.
void Tray::activated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (isShown())
            hideToTray();
        else
            restore();
        break;
    case QSystemTrayIcon::Context:
        m_menu->popup(QCursor::pos());
        break;
    // The first click of a double-click has acted already.
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void Tray::watchMinimising(bool watch)
{
    if (watch)
        m_window->installEventFilter(this);
    else
        m_window->removeEventFilter(this);
}

bool Tray::eventFilter(QObject* watched, QEvent* event)
{
    // Heard once Qt has finished minimising: a window shown as minimised is made visible after
    // its state has changed, and would otherwise come back at once.
    if (watched == m_window && event->type() == QEvent::WindowStateChange &&
        m_window->isMinimized()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_window->isMinimized() && m_window->isVisible())
                    minimised();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void Tray::minimised()
{
    // Without its icon in a notification area a hidden window could not be brought back; it
    // stays minimised as any window.
    if (m_active && m_inTray && isShownInTray())
        hideToTray();
}

// The notification area.

TrayAnswer Tray::perform(TrayCalls::Call call)
{
    switch (call) {
    case TrayCalls::Call::Add:
        return addIcon();
    case TrayCalls::Call::Modify:
        return modifyIcon();
    case TrayCalls::Call::Remove:
        return removeIcon();
    }
    return TrayAnswer::Refused;
}

TrayAnswer Tray::addIcon()
{
    if (!m_available())
        return TrayAnswer::NoAnswer;
    m_icon.show();
    return m_icon.isVisible() ? TrayAnswer::Done : TrayAnswer::Refused;
}

TrayAnswer Tray::modifyIcon()
{
    if (!m_icon.isVisible())
        return TrayAnswer::Refused;
    if (!m_available())
        return TrayAnswer::NoAnswer;
    return TrayAnswer::Done;
}

TrayAnswer Tray::removeIcon()
{
    m_icon.hide();
    return TrayAnswer::Done;
}

bool Tray::isShownInTray() const
{
    return m_icon.isVisible() && m_available();
}

void Tray::add()
{
    m_calls.run(TrayCalls::Call::Add, [this](bool succeeded) { m_inTray = succeeded; });
}

void Tray::remove()
{
    m_calls.run(TrayCalls::Call::Remove, [this](bool succeeded) {
        if (succeeded)
            m_inTray = false;
    });
}

void Tray::cancelCalls()
{
    m_calls.cancel();
    m_retry.stop();
}

// The window.

bool Tray::isShown() const
{
    return !m_hidden && !m_window->isMinimized();
}

void Tray::hideToTray()
{
    m_focus = m_window->focusWidget();
    m_window->hide();
    m_hidden = true;
}

void Tray::restore()
{
    if (m_hidden || m_window->isMinimized())
        restoreWindow();
    m_hidden = false;
}

// The window comes back, not minimised, active, with the focus on the control that had it.
void Tray::restoreWindow()
{
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    if (m_focus)
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
