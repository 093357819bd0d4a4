// The connection as the session driver sees it: start and cancel a connect
// attempt, hand over the sender's bursts, end the connection. The window
// program puts the POSIX Connection behind it; tests record it.
#pragma once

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
    // True when the socket took the bytes; send errors are otherwise ignored.
    virtual bool sendRaw(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace kov
