// A connected stream socket as a Transport. Interrupted calls are retried;
// a send to a peer that has gone fails instead of raising SIGPIPE.
#pragma once

#include "kovhub/net/transport.h"

namespace kov::net {

class SocketTransport final : public Transport {
public:
    explicit SocketTransport(int socket) : socket_(socket) {}

    long receive(std::uint8_t* into, std::size_t size) override;
    long send(const std::uint8_t* from, std::size_t size) override;
    // Switches Nagle's algorithm off so that small replies leave at once.
    void loginCompleted() override;

private:
    int socket_;  // owned by the caller
};

}  // namespace kov::net
