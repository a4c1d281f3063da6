#pragma once
// Sockets on 127.0.0.1 at a port the system picks, for the test and bench servers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace edgefall::testing {

// A socket listening on a free loopback port (backlog connections waiting), its port in *port;
// -1 when it cannot be had.
inline int ListenOnLoopback(int* port, int backlog = 64) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// A loopback port nobody listens on: taken from the system, then let go (0 when none was had).
inline int FreeLoopbackPort() {
    int port = 0;
    const int fd = ListenOnLoopback(&port, 1);
    if (fd < 0) return 0;
    ::close(fd);
    return port;
}

} // namespace edgefall::testing
