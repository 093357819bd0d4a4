// The five rings that the network threads and the tick share, and the
// counts of bytes dropped because a ring was full.
#pragma once

#include <atomic>
#include <cstdint>

#include "kovgc/session/byte_ring.h"
#include "kovgc/session/link_bytes.h"

namespace kov {

static_assert(link::kReceiveRingSize == link::kScreenRingSize && link::kScreenRingSize == link::kPrinterRingSize);
static_assert(link::kKeyboardRingSize == link::kUpstreamRingSize);

// Rings of bytes coming from the host, and of bytes going to it.
using HostRing = ByteRing<link::kReceiveRingSize>;
using KeyRing = ByteRing<link::kKeyboardRingSize>;

struct LinkRings {
    HostRing receive;   // receiver thread → demultiplexer
    HostRing screen;    // demultiplexer channel 1 → interpreter
    HostRing printer;   // demultiplexer channel 3, printer-controller mode → printer service
    KeyRing keyboard;   // key translation → upstream ring
    KeyRing upstream;   // keyboard ring, Telnet and status replies → sender

    // Raised by the receiver thread, read anywhere.
    std::atomic<std::uint32_t> receiveOverflow{0};
    // Up from a socket read that brought bytes until a read finds the socket
    // empty (or the receiver ends): while it is up, more host bytes are on
    // their way into the receive ring, and a tick that finds the rings empty
    // has caught up with the receiver rather than with the host.
    std::atomic<bool> hostBytesInFlight{false};
    // GUI thread only.
    std::uint32_t screenOverflow = 0;
    std::uint32_t printerOverflow = 0;
};

}  // namespace kov
