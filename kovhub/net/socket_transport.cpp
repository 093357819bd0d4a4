#include "kovhub/net/socket_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

namespace kov::net {

long SocketTransport::receive(std::uint8_t* into, std::size_t size) {
    for (;;) {
        ssize_t n = ::recv(socket_, into, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

long SocketTransport::send(const std::uint8_t* from, std::size_t size) {
    for (;;) {
        ssize_t n = ::send(socket_, from, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;  // nothing went out yet: try again
        return static_cast<long>(n);
    }
}

void SocketTransport::loginCompleted() {
    int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace kov::net
