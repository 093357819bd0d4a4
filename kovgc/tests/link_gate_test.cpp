// The receive gate: closed at 1000 free bytes, reopened at 3062 held, for
// the receive ring and the printer ring alike.
#include <gtest/gtest.h>

#include <thread>

#include "kovgc/tests/link_recorder.h"

namespace kov::test {
namespace {

// Notes, for every byte the demultiplexer takes, what the receive ring still
// held and whether the gate was closed for it.
struct GateWatch : RecordingEvents {
    TestLink* link = nullptr;
    std::vector<std::pair<std::size_t, bool>> seen;
    // Logged as the byte is taken: the ring still counts it.
    void logByte(std::uint8_t) override {
        seen.emplace_back(link->receive.ring.size(), link->receive.gate.isPaused(GateReason::ReceiveRing));
    }
};

TEST(ReceiveGate, ClosesAtThousandFreeAndReopensAtThreeThousandSixtyTwoHeld) {
    GateWatch events;
    TestLink link(events);
    events.link = &link;
    ReceiveStage& stage = link.stage;

    const std::size_t fillToPause = link::kReceiveRingSize - link::kPauseFreeBytes;
    receive(stage, Bytes(fillToPause - 1, 'r'));
    EXPECT_TRUE(link.receive.gate.isOpen());
    stage.take('r');
    EXPECT_TRUE(link.receive.gate.isPaused(GateReason::ReceiveRing));

    link.demux.run();
    EXPECT_TRUE(link.receive.gate.isOpen());
    // Bytes are logged while their block is still counted in the ring: every
    // byte taken while more than 3062 were held finds the gate closed, and
    // the gate opens as soon as 3062 or fewer are held.
    for (auto [held, paused] : events.seen) {
        if (held > link::kResumeHeldBytes) EXPECT_TRUE(paused) << held;
        else EXPECT_FALSE(paused) << held;
    }
}

TEST(ReceiveGate, PrinterRingClosesIt) {
    RecordingEvents events;
    TestLink link(events);
    const std::size_t fillToPause = link::kPrinterRingSize - link::kPauseFreeBytes;
    link.host(Bytes{0xE4} + Bytes(fillToPause, 'p'));
    EXPECT_TRUE(link.receive.gate.isPaused(GateReason::PrinterRing));

    // The printer service drains it; the gate reopens once 3062 or fewer are held.
    Bytes chunk(fillToPause - link::kResumeHeldBytes - 1);
    link.printer.take(chunk);
    link.printer.resumeIfDrained();
    EXPECT_FALSE(link.receive.gate.isOpen());
    link.printer.take(std::span(chunk).first(1));
    link.printer.resumeIfDrained();
    EXPECT_TRUE(link.receive.gate.isOpen());
}

TEST(ReceiveGate, StaysClosedWhileEitherRingIsFull) {
    ReceiveGate gate;
    gate.pause(GateReason::ReceiveRing);
    gate.pause(GateReason::PrinterRing);
    gate.resume(GateReason::PrinterRing);
    EXPECT_FALSE(gate.isOpen());
    gate.resume(GateReason::ReceiveRing);
    EXPECT_TRUE(gate.isOpen());
}

TEST(ReceiveGate, ReleasesAWaiterWhenReopenedOrStopped) {
    ReceiveGate gate;
    gate.pause(GateReason::ReceiveRing);
    bool reopened = false;
    std::thread waiter([&] { reopened = gate.waitOpen(); });
    gate.resume(GateReason::ReceiveRing);
    waiter.join();
    EXPECT_TRUE(reopened);

    gate.pause(GateReason::ReceiveRing);
    bool open = true;
    std::thread stopped([&] { open = gate.waitOpen(); });
    gate.stop();
    stopped.join();
    EXPECT_FALSE(open);
}

}  // namespace
}  // namespace kov::test
