/*
 * Creates a UNIX socket file by binding a stream socket to the path and closing the socket at
 * once, which leaves the file with nothing listening on it.
 */
#include "tests/support/SocketFile.h"

#include <QFile>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool bindSocketFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating NUL, which the zeroed address supplies, so a
    // name exactly as long as sun_path is refused.
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
