#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

struct sqlite3_vfs;

// While alive, connections opened in this process tell when they wait for a lock: SQLite's busy
// handler sleeps between its attempts, and the sleep goes through this probe's copy of the
// default file system layer. Lets a test hold a lock until another connection has met it.
// One probe at a time.
class LockWaitProbe {
public:
    LockWaitProbe();
    ~LockWaitProbe();
    LockWaitProbe(const LockWaitProbe&) = delete;
    LockWaitProbe& operator=(const LockWaitProbe&) = delete;

    // Whether a connection slept for a lock, waiting for one for at most `timeout`.
    bool waitForSleep(std::chrono::milliseconds timeout);

private:
    static int sleep(sqlite3_vfs* vfs, int microseconds);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_slept = false;
};
