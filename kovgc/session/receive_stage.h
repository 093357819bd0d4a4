// The receiver thread's work on each byte read from the socket: decode it,
// store its copies in the receive ring, and close the receive gate when the
// ring has 1000 bytes of room or less. Never blocks; the thread waits at
// the gate between bytes.
#pragma once

#include <cstdint>

#include "kovgc/session/link_rings.h"
#include "kovgc/session/receive_decoder.h"
#include "kovgc/session/receive_gate.h"

namespace kov {

class ReceiveStage {
public:
    ReceiveStage(LinkRings& rings, ReceiveGate& gate) : rings_(rings), gate_(gate) {}

    void take(std::uint8_t byte);

private:
    LinkRings& rings_;
    ReceiveGate& gate_;
    ReceiveDecoder decoder_;
};

}  // namespace kov
