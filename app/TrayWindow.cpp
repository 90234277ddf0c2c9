/*
 * Adapts a QWidget and its pop-up menu to the tray: it hides the window while remembering the
 * focused control, and restores it normal, raised and active with that focus back. It pops the
 * menu at the cursor, and an event filter reports minimising to the listener.
 */
#include "app/TrayWindow.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QWidget>

WidgetTrayWindow::WidgetTrayWindow(QWidget* window, QMenu* menu)
    : m_window(window)
    , m_menu(menu)
{
}

void WidgetTrayWindow::watchMinimising(bool watch)
{
    if (watch)
        m_window->installEventFilter(this);
    else
        m_window->removeEventFilter(this);
}

bool WidgetTrayWindow::isMinimized() const
{
    return m_window->isMinimized();
}

void WidgetTrayWindow::hide()
{
    // The focus is taken before hiding so that restore can hand it back.
    m_focus = m_window->focusWidget();
    m_window->hide();
}

void WidgetTrayWindow::restore()
{
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    // m_focus is null when hide never ran or no control had the focus.
    if (m_focus)
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

void WidgetTrayWindow::showMenu()
{
    m_menu->popup(QCursor::pos());
}

bool WidgetTrayWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Heard once Qt has finished minimising: a window shown as minimised is made visible after
    // its state has changed, and would otherwise come back at once.
    if (watched == m_window && event->type() == QEvent::WindowStateChange &&
        m_window->isMinimized()) {
        // The check is queued and repeated, because the state may change again before it runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_window->isMinimized() && m_window->isVisible() && m_listener)
                    m_listener->minimised();
            },
            Qt::QueuedConnection);
    }
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}
