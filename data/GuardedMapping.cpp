#include "data/GuardedMapping.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Where a live mapping lies, as the signal handler reads it: lock-free atomics only.
struct GuardedMapping::Slot {
    std::atomic<bool> taken{false};
    // Begin and end of the mapped pages; begin is zero while the slot holds no mapping. Set end
    // first and cleared last, so that a handler that sees a begin sees its end.
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> damaged{false};
};

namespace {

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Room for the files of every table of a few databases, each mapped once or twice at a time.
constexpr std::size_t kSlots = 1024;

GuardedMapping::Slot g_slots[kSlots];
struct sigaction g_previous;
std::uintptr_t g_pageSize = 0;

// Does what would have been done without this handler: the previous handler, or the previous
// action, which for SIGBUS by default ends the process.
void passOn(int signal, siginfo_t* info, void* context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    ::sigaction(signal, &g_previous, nullptr);
    ::raise(signal);
}

// Only async-signal-safe calls: atomics, and mmap, a plain system call on Linux (POSIX does not
// list it as safe, but it takes no lock of the process).
void onBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardedMapping::Slot& slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load();
        if (begin == 0 || address < begin)
            continue;
        const std::uintptr_t end = slot.end.load();
        if (address >= end)
            continue;
        const std::uintptr_t page = address & ~(g_pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            break;
        slot.damaged.store(true);
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    passOn(signal, info, context);
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

GuardedMapping::Slot* takeSlot()
{
    for (GuardedMapping::Slot& slot : g_slots) {
        bool free = false;
        if (slot.taken.compare_exchange_strong(free, true))
            return &slot;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<GuardedMapping> GuardedMapping::map(int fd, std::size_t size)
{
    installHandler();
    FileDescriptor held(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!held.isOpen())
        return nullptr;
    Slot* slot = takeSlot();
    if (!slot)
        return nullptr;
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        slot->taken.store(false);
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    slot->damaged.store(false);
    slot->end.store((begin + size + g_pageSize - 1) & ~(g_pageSize - 1));
    slot->begin.store(begin);
    return std::unique_ptr<GuardedMapping>(
        new GuardedMapping(static_cast<const char*>(data), size, slot, std::move(held)));
}

GuardedMapping::GuardedMapping(const char* data, std::size_t size, Slot* slot, FileDescriptor fd)
    : m_data(data)
    , m_size(size)
    , m_slot(slot)
    , m_fd(std::move(fd))
{
}

GuardedMapping::~GuardedMapping()
{
    // No longer guarded before it is unmapped: its pages may be mapped anew by then.
    m_slot->begin.store(0);
    m_slot->end.store(0);
    ::munmap(const_cast<char*>(m_data), m_size);
    m_slot->taken.store(false);
}

bool GuardedMapping::isDamaged() const
{
    struct stat status;
    return m_slot->damaged.load() ||
           (::fstat(m_fd.get(), &status) == 0 && std::size_t(status.st_size) != m_size);
}
