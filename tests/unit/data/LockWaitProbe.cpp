/*
 * Registers, while a probe lives, a copy of SQLite's default VFS as the new default, with only its
 * sleep replaced. That sleep sets a flag under the mutex, wakes any waiter, then sleeps through
 * the base VFS. waitForSleep blocks until the flag is set or the timeout passes.
 */
#include "tests/unit/data/LockWaitProbe.h"

#include <sqlite3.h>

#include <cassert>

namespace {

LockWaitProbe* g_probe = nullptr;
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

} // namespace

LockWaitProbe::LockWaitProbe()
{
    assert(!g_probe);
    g_probe = this;
    g_base = sqlite3_vfs_find(nullptr);
    // The copy keeps the base's data: its file methods read it.
    g_vfs = *g_base;
    g_vfs.zName = "kavrel-lock-wait-probe";
    g_vfs.xSleep = &LockWaitProbe::sleep;
    sqlite3_vfs_register(&g_vfs, 1);
}

LockWaitProbe::~LockWaitProbe()
{
    sqlite3_vfs_unregister(&g_vfs);
    g_probe = nullptr;
}

bool LockWaitProbe::waitForSleep(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_slept; });
}

int LockWaitProbe::sleep(sqlite3_vfs* /*vfs*/, int microseconds)
{
    {
        const std::lock_guard lock(g_probe->m_mutex);
        g_probe->m_slept = true;
    }
    g_probe->m_changed.notify_all();
    // The base does the real sleep, so the busy handler's timing stays as it was.
    return g_base->xSleep(g_base, microseconds);
}
