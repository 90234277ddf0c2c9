#pragma once

#include "app/TrayIcon.h"
#include "app/TrayTimer.h"

#include <chrono>
#include <deque>
#include <functional>

// Runs the calls to the notification area one after another. A call that gets no answer is
// asked again after a wait on the timer, so that the window stays responsive meanwhile.
class TrayCalls {
public:
    enum class Call { Add, Modify, Remove };
    using Finished = std::function<void(bool succeeded)>;

    static constexpr int MaxWaits = 31;
    static constexpr std::chrono::milliseconds Wait{1000};

    TrayCalls(TrayIcon& icon, TrayTimer& timer);

    // Makes the call now, or after the calls before it have finished.
    void run(Call call, Finished finished = {});
    // Drops the call that waits and those queued behind it, without finishing them.
    void cancel();
    bool isBusy() const { return !m_queue.empty(); }

private:
    struct Pending {
        Call call;
        Finished finished;
    };

    void startNext();
    void answered(TrayAnswer answer);
    void waited();
    void finish(bool succeeded);
    TrayAnswer perform(Call call);

    TrayIcon& m_icon;
    TrayTimer& m_timer;
    // The first is the call under way, once started.
    std::deque<Pending> m_queue;
    bool m_underWay = false;
    int m_waits = 0;
};
