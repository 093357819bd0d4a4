// Where replies to the host go: the upstream ring, which the sender drains.
// Telnet negotiation and the interpreters' status reports write through it.
#pragma once

#include <cstdint>

namespace kov {

class UpstreamQueue {
public:
    virtual ~UpstreamQueue() = default;
    // False, and the byte dropped, when the upstream ring is full.
    virtual bool queueUpstream(std::uint8_t byte) = 0;
};

}  // namespace kov
