#include "app/LocalSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace LocalSocket {
namespace {

// The address of a path; false when the path is too long for one.
bool addressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool waitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, int(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

int connectTo(const QString& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A program that listens is connected to at once, whatever it is busy with: the system
    // queues the connection; only a queue that is full makes the connection wait, and not long.
    const timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Listen listenAt(const QString& path, int& fd)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return Listen::Failed;
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Listen::Failed;
    // Made without the rights of the group and others, so that nobody else ever connects.
    const mode_t mask = ::umask(0077);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::umask(mask);
    if (bound != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        fd = -1;
        return bound != 0 && bindError == EADDRINUSE ? Listen::AddressInUse : Listen::Failed;
    }
    return Listen::Listening;
}

bool sendAll(int fd, QByteArrayView bytes, std::chrono::milliseconds timeout)
{
    while (!bytes.isEmpty()) {
        const ssize_t sent = ::send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes = bytes.sliced(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, timeout))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

int receiveByte(int fd, std::chrono::milliseconds timeout)
{
    if (!waitFor(fd, POLLIN, timeout))
        return -1;
    unsigned char byte = 0;
    ssize_t got = 0;
    do {
        got = ::recv(fd, &byte, 1, 0);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

} // namespace LocalSocket
