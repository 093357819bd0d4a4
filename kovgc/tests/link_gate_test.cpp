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
    Link* link = nullptr;
    std::vector<std::pair<std::size_t, bool>> seen;
    void logByte(std::uint8_t) override {
        seen.emplace_back(link->rings().receive.size(), link->gate().isPaused(GateReason::ReceiveRing));
    }
};

TEST(ReceiveGate, ClosesAtThousandFreeAndReopensAtThreeThousandSixtyTwoHeld) {
    GateWatch events;
    Link link(events);
    events.link = &link;
    ReceiveStage stage(link.rings(), link.gate());

    const std::size_t fillToPause = link::kReceiveRingSize - link::kPauseFreeBytes;
    receive(stage, Bytes(fillToPause - 1, 'r'));
    EXPECT_TRUE(link.gate().isOpen());
    stage.take('r');
    EXPECT_TRUE(link.gate().isPaused(GateReason::ReceiveRing));

    link.demultiplex();
    EXPECT_TRUE(link.gate().isOpen());
    // The byte that leaves 3062 held is still taken with the gate closed; the
    // gate opens right after it.
    for (auto [held, paused] : events.seen) {
        if (held >= link::kResumeHeldBytes) EXPECT_TRUE(paused) << held;
        else EXPECT_FALSE(paused) << held;
    }
}

TEST(ReceiveGate, PrinterRingClosesItAndIsServicedAtOnce) {
    RecordingEvents events;
    Link link(events);
    ReceiveStage stage(link.rings(), link.gate());
    const std::size_t fillToPause = link::kPrinterRingSize - link::kPauseFreeBytes;
    receive(stage, Bytes{0xE4} + Bytes(fillToPause, 'p'));
    link.demultiplex();
    EXPECT_TRUE(link.gate().isPaused(GateReason::PrinterRing));
    EXPECT_EQ(events.printerServices, 1);

    // The printer service drains it; the gate reopens once 3062 or fewer are held.
    while (link.rings().printer.size() > link::kResumeHeldBytes + 1) link.rings().printer.pop();
    link.resumePrinterIfDrained();
    EXPECT_FALSE(link.gate().isOpen());
    link.rings().printer.pop();
    link.resumePrinterIfDrained();
    EXPECT_TRUE(link.gate().isOpen());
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
