#include "kovgc/session/receive_stage.h"

#include <algorithm>

namespace kov {

void ReceiveStage::take(std::uint8_t byte) {
    DecodedByte decoded = decoder_.feed(byte);
    for (int i = 0; i < decoded.copies; ++i) {
        if (!rings_.receive.push(decoded.byte)) {
            rings_.receiveOverflow.fetch_add(static_cast<std::uint32_t>(decoded.copies - i),
                                             std::memory_order_relaxed);
            break;
        }
    }
    pauseWhenNearlyFull();
}

std::size_t ReceiveStage::take(std::span<const std::uint8_t> bytes) {
    const std::size_t room = rings_.receive.freeSpace();
    // A run stops at the byte that leaves the ring with 1000 bytes of room,
    // where storing one by one would close the gate.
    const std::size_t run = room > link::kPauseFreeBytes
                                ? std::min(decoder_.plainRun(bytes), room - link::kPauseFreeBytes)
                                : 0;
    if (run == 0) {
        take(bytes.front());
        return 1;
    }
    rings_.receive.pushSome(bytes.first(run));
    pauseWhenNearlyFull();
    return run;
}

void ReceiveStage::pauseWhenNearlyFull() {
    if (rings_.receive.freeSpace() <= link::kPauseFreeBytes && !gate_.isPaused(GateReason::ReceiveRing))
        gate_.pause(GateReason::ReceiveRing);
}

}  // namespace kov
