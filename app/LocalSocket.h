#pragma once

#include <QByteArrayView>
#include <QString>

#include <chrono>

// Unix-domain stream sockets at a path, with the system's calls: Qt's own local sockets live in
// Qt Network, whose libraries (Kerberos among them) every start of the program would load.
namespace LocalSocket {

// A socket connected to the path, or -1 when nothing listens there (no file, or a file that
// nobody answers on).
int connectTo(const QString& path);

enum class Listen { Listening, AddressInUse, Failed };
// Listens on the path, readable and writable by the user only; the socket is in `fd`.
Listen listenAt(const QString& path, int& fd);

// Writes all the bytes, waiting at most the timeout; false when they could not be written.
bool sendAll(int fd, QByteArrayView bytes, std::chrono::milliseconds timeout);
// Reads one byte, waiting at most the timeout; -1 when none came.
int receiveByte(int fd, std::chrono::milliseconds timeout);

} // namespace LocalSocket
