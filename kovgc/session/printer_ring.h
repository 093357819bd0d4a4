// The printer ring: host printer output (channel 3, and the VT100 printer
// controller) waiting for the printer service. When it has 1000 bytes of
// room or less it closes the receive gate, and the service reopens the gate
// once it holds 3062 bytes or fewer. Its writers stop when it is full rather
// than drop bytes. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/session/receive_path.h"

namespace kov {

class PrinterRing {
public:
    explicit PrinterRing(ReceiveGate& gate) : gate_(gate) {}

    // Stores as many of the bytes as there is room for; returns how many.
    std::size_t store(std::span<const std::uint8_t> bytes) {
        const std::size_t stored = ring_.pushSome(bytes);
        if (ring_.freeSpace() <= link::kPauseFreeBytes && !holdsGate()) gate_.pause(GateReason::PrinterRing);
        return stored;
    }
    bool store(std::uint8_t byte) { return store(std::span<const std::uint8_t>(&byte, 1)) == 1; }

    bool full() const { return ring_.freeSpace() == 0; }
    bool holdsGate() const { return gate_.isPaused(GateReason::PrinterRing); }

    // The printer service's end.
    std::size_t take(std::span<std::uint8_t> into) { return ring_.popSome(into); }
    bool empty() const { return ring_.empty(); }
    std::size_t size() const { return ring_.size(); }
    // After draining: the gate reopens once the ring holds 3062 bytes or fewer.
    void resumeIfDrained() {
        if (holdsGate() && ring_.size() <= link::kResumeHeldBytes) gate_.resume(GateReason::PrinterRing);
    }

private:
    ByteRing<link::kPrinterRingSize> ring_;
    ReceiveGate& gate_;
};

}  // namespace kov
