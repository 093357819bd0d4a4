// The connection as the session driver sees it: start and cancel a connect
// attempt, hand over the sender's bursts, end the connection. The window
// program puts the POSIX Connection behind it; tests record it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/session/connection_posix.h"

namespace kov {

class Connector {
public:
    virtual ~Connector() = default;
    virtual void connect(const ConnectRequest& request) = 0;
    virtual void cancelConnect() = 0;
    virtual void disconnect() = 0;
    // Hands the bytes to the socket without waiting; returns how many it
    // took. Send errors are otherwise ignored.
    virtual std::size_t sendRaw(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace kov
