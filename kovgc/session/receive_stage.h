// The receiver thread's work on each byte read from the socket: decode it,
// store its copies in the receive ring, and close the receive gate when the
// ring has 1000 bytes of room or less. Never blocks; the thread waits at
// the gate between bytes. Runs of bytes that need no decoding are stored
// in one move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/session/receive_decoder.h"
#include "kovgc/session/receive_path.h"

namespace kov {

class ReceiveStage {
public:
    explicit ReceiveStage(ReceivePath& receive) : receive_(receive), gate_(receive.gate) {}

    // A Kov-32 host codes runs and quotes bytes; a UTF-8 host's bytes are
    // stored as they come. Set while the receiver is not running.
    void setLinkCoding(bool on) { linkCoding_ = on; }

    void take(std::uint8_t byte);
    // Takes bytes (at least one) as take(byte) would one by one, and stops
    // after the byte that closed the gate; returns how many it took.
    std::size_t take(std::span<const std::uint8_t> bytes);

private:
    void pauseWhenNearlyFull();

    ReceivePath& receive_;
    ReceiveGate& gate_;
    ReceiveDecoder decoder_;
    bool linkCoding_ = true;
};

}  // namespace kov
