/*
 * Turns SIGTERM, SIGHUP and SIGINT into requested(): the handler records the signal and writes one
 * byte into a non-blocking socket pair, whose other end a socket notifier watches from the event
 * loop. The ends are file-scope, so one object at a time; the destructor restores the default
 * actions before closing them.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler's end of the socket pair, and the event loop's.
int handlerEnd = -1;
int loopEnd = -1;

// Read outside the event loop by received(); lock-free, so the handler may store it.
std::atomic<int> last{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void noteSignal(int signal)
{
    // The write may change errno, so it is put back for the interrupted code.
    const int saved = errno;
    last = signal;
    const char byte = char(signal);
    // The socket does not block: a full buffer already holds a byte that wakes the loop.
    [[maybe_unused]] const ssize_t written = ::write(handlerEnd, &byte, 1);
    errno = saved;
}

void setAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    handlerEnd = ends[0];
    loopEnd = ends[1];
    m_notifier = new QSocketNotifier(loopEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::take);
    setAction(noteSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier == nullptr)
        return;
    setAction(SIG_DFL);
    delete m_notifier;
    ::close(handlerEnd);
    ::close(loopEnd);
    handlerEnd = loopEnd = -1;
}

int TerminationSignals::received()
{
    return last;
}

void TerminationSignals::take()
{
    char byte = 0;
    // Drains every pending byte, one emission each; the non-blocking read stops once none remain.
    while (::read(loopEnd, &byte, 1) == 1)
        emit requested(int(byte));
}
