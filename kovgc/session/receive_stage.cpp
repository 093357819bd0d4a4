#include "kovgc/session/receive_stage.h"

#include <algorithm>

namespace kov {

void ReceiveStage::take(std::uint8_t byte) {
    DecodedByte decoded = linkCoding_ ? decoder_.feed(byte) : DecodedByte{byte, 1};
    for (int i = 0; i < decoded.copies; ++i) {
        if (!receive_.ring.push(decoded.byte)) {
            receive_.overflow.fetch_add(static_cast<std::uint32_t>(decoded.copies - i),
                                             std::memory_order_relaxed);
            break;
        }
    }
    pauseWhenNearlyFull();
}

std::size_t ReceiveStage::take(std::span<const std::uint8_t> bytes) {
    const std::size_t room = receive_.ring.freeSpace();
    // A run stops at the byte that leaves the ring with 1000 bytes of room,
    // where storing one by one would close the gate.
    const std::size_t run = room > link::kPauseFreeBytes
                                ? std::min(linkCoding_ ? decoder_.plainRun(bytes) : bytes.size(), room - link::kPauseFreeBytes)
                                : 0;
    if (run == 0) {
        take(bytes.front());
        return 1;
    }
    receive_.ring.pushSome(bytes.first(run));
    pauseWhenNearlyFull();
    return run;
}

void ReceiveStage::pauseWhenNearlyFull() {
    if (receive_.ring.freeSpace() <= link::kPauseFreeBytes && !gate_.isPaused(GateReason::ReceiveRing))
        gate_.pause(GateReason::ReceiveRing);
}

}  // namespace kov
