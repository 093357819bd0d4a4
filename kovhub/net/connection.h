// The life of one connection after accept: the login exchange, then request
// after request until the peer closes, a read fails or a frame ends it; at
// the end the operations close every channel the connection left open.
#pragma once

#include <cstdint>

#include "kovhub/net/services.h"
#include "kovhub/net/transport.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

// Returns when the connection is over; the caller then gives up the
// transport. A fault (an exception) ends this connection alone, with an event.
void serveConnection(Transport& transport, std::uint32_t peerAddress, const ServerServices& services,
                     const FrameLimits& limits) noexcept;

}  // namespace kov::net
