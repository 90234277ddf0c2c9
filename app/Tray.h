#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

class QMenu;
class QWidget;

// What the notification area answers to an add, modify or delete of the icon.
enum class TrayAnswer {
    Done,
    // No answer in time, or no tray to answer: worth asking again.
    NoAnswer,
    Refused,
};

// Runs the calls to the notification area one after another. A call that gets no answer is
// asked again after each wait of `interval`, so that the window stays responsive meanwhile. The
// owner makes the calls (`perform`) and the waits (`wait`), and says when a wait has passed
// (waited()).
class TrayCalls {
public:
    enum class Call { Add, Modify, Remove };
    using Finished = std::function<void(bool succeeded)>;
    using Perform = std::function<TrayAnswer(Call call)>;
    using Wait = std::function<void(std::chrono::milliseconds interval)>;

    static constexpr int MaxWaits = 31;
    static constexpr std::chrono::milliseconds WaitTime{1000};

    TrayCalls(Perform perform, Wait wait, std::chrono::milliseconds interval = WaitTime);

    // Makes the call now, or after the calls before it have finished.
    void run(Call call, Finished finished = {});
    // Drops the call that waits and those queued behind it, without finishing them.
    void cancel();
    // The wait started last has passed; a wait that a cancel dropped asks nothing.
    void waited();
    bool isBusy() const { return !m_queue.empty(); }
    bool isWaiting() const { return m_waiting; }

private:
    struct Pending {
        Call call;
        Finished finished;
    };

    void startNext();
    void answered(TrayAnswer answer);
    void finish(bool succeeded);

    Perform m_perform;
    Wait m_wait;
    std::chrono::milliseconds m_interval;
    // The first is the call under way, once started.
    std::deque<Pending> m_queue;
    bool m_underWay = false;
    bool m_waiting = false;
    int m_waits = 0;
};

// The tray icon of a window, in the desktop's notification area through Qt's system tray: while
// active its icon stays in the notification area; a click hides the window to the tray or brings
// it back, a menu request shows the window's pop-up menu, and minimising hides the window to the
// tray while the icon is shown there.
class Tray : public QObject {
    Q_OBJECT
public:
    // Whether a notification area runs now: Qt's answer in the program, a test's own in tests.
    using Availability = std::function<bool()>;

    Tray(QWidget* window, QMenu* menu, Availability available,
         std::chrono::milliseconds retryWait = TrayCalls::WaitTime);
    // Takes the icon out of the tray at once: the program is ending and cannot wait to retry.
    ~Tray() override;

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
    // Whether an unanswered call waits to be asked again.
    bool isRetrying() const { return m_calls.isWaiting(); }

    // The icon as Qt holds it; the user's clicks on it come as its activated() signal.
    QSystemTrayIcon& icon() { return m_icon; }
    // A notification area appeared (a panel started or restarted): the icon is put in anew. Qt
    // tells of no tray that comes later; the tray's availability is watched instead.
    void trayCreated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void minimised();
    void watchTray();
    void watchMinimising(bool watch);

    TrayAnswer perform(TrayCalls::Call call);
    TrayAnswer addIcon();
    TrayAnswer modifyIcon();
    TrayAnswer removeIcon();
    bool isShownInTray() const;
    void add();
    void remove();
    void cancelCalls();

    bool isShown() const;
    void hideToTray();
    void restore();
    void restoreWindow();

    QWidget* m_window;
    QMenu* m_menu;
    Availability m_available;
    QSystemTrayIcon m_icon;
    QTimer m_retry;
    QTimer m_trayWatch;
    TrayCalls m_calls;
    QPointer<QWidget> m_focus;
    QString m_hint;
    bool m_trayAvailable;
    bool m_active = false;
    bool m_inTray = false;
    bool m_hidden = false;
};
