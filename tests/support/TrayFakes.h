#pragma once

#include "app/TrayIcon.h"
#include "app/TrayTimer.h"
#include "app/TrayWindow.h"

#include <QIcon>
#include <QStringList>

#include <functional>
#include <utility>

// A notification area that answers each kind of call from a script of letters, d for Done, n for
// NoAnswer and r for Refused; the last letter holds once the script is used up, and an empty
// script answers Done. Every call is written into the journal.
class ScriptedTrayIcon : public TrayIcon {
public:
    explicit ScriptedTrayIcon(QStringList& journal)
        : m_journal(journal)
    {
    }

    QString addScript, modifyScript, removeScript;
    QString hint;
    QIcon icon;
    // Whether a notification area runs; while none does, the icon is in no tray.
    bool trayRunning = true;

    void setListener(Listener* listener) override { m_listener = listener; }
    void setHint(const QString& text) override
    {
        hint = text;
        m_journal.append(QStringLiteral("hint"));
    }
    void setIcon(const QIcon& picture) override
    {
        icon = picture;
        m_journal.append(QStringLiteral("icon"));
    }
    TrayAnswer add() override
    {
        const TrayAnswer answered = answer(QStringLiteral("add"), addScript);
        if (answered == TrayAnswer::Done)
            m_added = true;
        return answered;
    }
    TrayAnswer modify() override { return answer(QStringLiteral("modify"), modifyScript); }
    TrayAnswer remove() override
    {
        const TrayAnswer answered = answer(QStringLiteral("remove"), removeScript);
        if (answered == TrayAnswer::Done)
            m_added = false;
        return answered;
    }
    bool isShownInTray() const override { return trayRunning && m_added; }

    // What the user or the desktop does.
    void activate(Activation activation) { m_listener->activated(activation); }
    void createTray() { m_listener->trayCreated(); }

private:
    TrayAnswer answer(const QString& call, QString& script)
    {
        m_journal.append(call);
        if (script.isEmpty())
            return TrayAnswer::Done;
        const QChar letter = script.front();
        if (script.size() > 1)
            script.remove(0, 1);
        return letter == u'n'   ? TrayAnswer::NoAnswer
               : letter == u'r' ? TrayAnswer::Refused
                                : TrayAnswer::Done;
    }

    QStringList& m_journal;
    Listener* m_listener = nullptr;
    bool m_added = false;
};

// A timer that runs out only when the test says so; it keeps the interval of every start.
class ManualTrayTimer : public TrayTimer {
public:
    explicit ManualTrayTimer(QList<std::chrono::milliseconds>& starts)
        : m_starts(starts)
    {
    }

    void start(std::chrono::milliseconds interval, std::function<void()> timeout) override
    {
        m_starts.append(interval);
        m_timeout = std::move(timeout);
    }
    void stop() override { m_timeout = nullptr; }
    bool isActive() const { return bool(m_timeout); }
    // The interval passes: the timeout is called when the timer runs.
    void fire()
    {
        const auto timeout = std::exchange(m_timeout, nullptr);
        if (timeout)
            timeout();
    }

private:
    QList<std::chrono::milliseconds>& m_starts;
    std::function<void()> m_timeout;
};

// A window that writes what is done to it into the journal.
class FakeTrayWindow : public TrayWindow {
public:
    explicit FakeTrayWindow(QStringList& journal)
        : m_journal(journal)
    {
    }

    bool minimized = false;
    bool visible = true;
    bool watching = false;

    void setListener(Listener* listener) override { m_listener = listener; }
    void watchMinimising(bool watch) override
    {
        watching = watch;
        m_journal.append(watch ? QStringLiteral("watch") : QStringLiteral("unwatch"));
    }
    bool isMinimized() const override { return minimized; }
    void hide() override
    {
        visible = false;
        m_journal.append(QStringLiteral("hide"));
    }
    void restore() override
    {
        visible = true;
        minimized = false;
        m_journal.append(QStringLiteral("restore"));
    }
    void showMenu() override { m_journal.append(QStringLiteral("menu")); }

    // The user minimises the window, which is heard while it is watched.
    void minimise()
    {
        minimized = true;
        if (watching)
            m_listener->minimised();
    }

private:
    QStringList& m_journal;
    Listener* m_listener = nullptr;
};
