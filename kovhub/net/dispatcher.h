// Serves one request frame: by its kind, decodes it, calls the operation of
// its function code and sends the reply.
#pragma once

#include <cstdint>
#include <span>

#include "kovhub/net/block.h"
#include "kovhub/net/services.h"
#include "kovhub/net/transport.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

struct ConnectionContext {
    Transport& transport;
    const ServerServices& services;
    ConnectionState& state;
    const FrameLimits& limits;
    // The connection's kept blocks for its output buffers; none: each is allocated anew.
    BlockCache* blocks = nullptr;
};

enum class Next { Serve, EndConnection };

// `frame` is a whole request frame of at least kSlotWordsOffset bytes.
Next dispatchFrame(ConnectionContext& connection, std::span<const std::uint8_t> frame);

}  // namespace kov::net
