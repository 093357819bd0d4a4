// Reads one frame: its length word, then the rest into a block of its own.
// The length word is checked against the frame kind's bounds before anything
// is allocated, so a peer cannot make the server hold more than the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kovhub/net/block.h"
#include "kovhub/net/transport.h"

namespace kov::net {

struct Frame {
    Block storage;  // at least kFirstBufferSize bytes; the frame fills its start
    std::uint32_t length = 0;

    std::span<const std::uint8_t> bytes() const { return {storage.data(), length}; }
};

struct FrameBounds {
    std::uint32_t minimum;  // what the frame's fixed fields need
    std::uint32_t maximum;
};

// The next frame, or nullopt when the connection is over: the peer closed or
// a receive failed, the length word lies outside the bounds, or the memory
// for the frame cannot be had (from `cache` when one is given, else from `memory`).
std::optional<Frame> readFrame(Transport& transport, FrameBounds bounds, hub::CheckedAllocator& memory,
                               BlockCache* cache = nullptr);

}  // namespace kov::net
