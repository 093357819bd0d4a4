// The receive path: the receive ring that the receiver thread fills and the
// tick's demultiplexer drains, and the receive gate that holds the receiver
// back while a ring after it is nearly full. It is the only part of the
// client that two threads share.
#pragma once

#include <atomic>
#include <cstdint>

#include "kovgc/session/byte_ring.h"
#include "kovgc/session/link_bytes.h"
#include "kovgc/session/receive_gate.h"

namespace kov {

// Rings of bytes coming from the host, and of bytes going to it.
using HostRing = ByteRing<link::kReceiveRingSize>;
using KeyRing = ByteRing<link::kKeyboardRingSize>;

struct ReceivePath {
    HostRing ring;      // receiver thread → demultiplexer
    ReceiveGate gate;

    // Raised by the receiver thread when the ring was full, read anywhere.
    std::atomic<std::uint32_t> overflow{0};
    // Up from a socket read that brought bytes until a read finds the socket
    // empty (or the receiver ends): while it is up, more host bytes are on
    // their way into the receive ring, and a tick that finds the ring empty
    // has caught up with the receiver rather than with the host.
    std::atomic<bool> hostBytesInFlight{false};

    // The tick waits for more only while the receiver is on its way with
    // them: a gate closed for the printer ring holds it back.
    bool receiverDelivering() const {
        return hostBytesInFlight.load(std::memory_order_acquire) && gate.isOpen();
    }
};

}  // namespace kov
