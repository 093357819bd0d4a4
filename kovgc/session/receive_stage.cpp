#include "kovgc/session/receive_stage.h"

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
    if (rings_.receive.freeSpace() <= link::kPauseFreeBytes && !gate_.isPaused(GateReason::ReceiveRing))
        gate_.pause(GateReason::ReceiveRing);
}

}  // namespace kov
