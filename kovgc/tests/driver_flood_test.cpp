// A host that floods the client: the tick keeps taking bytes while the
// receiver thread still has some on their way, within the work budget, and
// does not wait when nothing more can come.
#include <gtest/gtest.h>

#include <chrono>

#include "driver_fakes.h"

namespace kov::testing {
namespace {

using std::chrono::milliseconds;

// Time moves 1 ms at every reading. At one reading the receiver thread, as
// it were, stores its last bytes and finds the socket empty.
class ReceiverClock : public TickClock {
public:
    mutable std::chrono::steady_clock::time_point current{};
    mutable int readings = 0;
    int deliverAtReading = -1;
    std::string lastBytes;
    // Stored at every reading while the receiver is busy.
    std::string everyReading;
    ReceivePath* receive = nullptr;

    std::chrono::steady_clock::time_point now() const override {
        if (receive != nullptr && receive->hostBytesInFlight)
            for (char byte : everyReading) receive->ring.push(static_cast<std::uint8_t>(byte));
        if (++readings == deliverAtReading) {
            for (char byte : lastBytes) receive->ring.push(static_cast<std::uint8_t>(byte));
            receive->hostBytesInFlight = false;
        }
        const auto reading = current;
        current += milliseconds(1);
        return reading;
    }
    int secondOfDay() const override { return 0; }
};

struct FloodRig : DriverRig {
    ReceiverClock receiverClock;

    FloodRig() {
        driver = std::make_unique<SessionDriver>(
            SessionPorts{settings, window, surface, displayWindow, measure, receiverClock, outputs, serviceWindow});
        driver->attachConnector(connector);
        startConnected(true);
        receiverClock.receive = &driver->dataPath().receivePath();
    }

    // The receiver has bytes in hand that reach the receive ring a few
    // clock readings into the next tick.
    void receiverHolds(std::string bytes) {
        driver->dataPath().receivePath().hostBytesInFlight = true;
        receiverClock.lastBytes = std::move(bytes);
        receiverClock.deliverAtReading = receiverClock.readings + 4;
    }

    // Lines "line 0" to "line 9" over and over, at every clock reading.
    void receiverKeepsBringingLines() {
        std::string lines;
        for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i % 10) + "\r\n";
        receiverClock.everyReading = lines;
        driver->dataPath().receivePath().hostBytesInFlight = true;
    }

    milliseconds tickTime() {
        const auto begin = receiverClock.current;
        driver->tick();
        return std::chrono::duration_cast<milliseconds>(receiverClock.current - begin);
    }
};

TEST(FloodTest, BytesStillOnTheirWayAreShownInTheSameTick) {
    FloodRig rig;
    rig.receiverHolds("late");
    rig.tickTime();
    EXPECT_EQ(rig.screenRow(0, 4), "late");
    EXPECT_FALSE(rig.driver->dataPath().receivePath().hostBytesInFlight);
}

TEST(FloodTest, NothingOnItsWayEndsTheTickAtOnce) {
    FloodRig rig;
    rig.receiverHolds("next");
    rig.driver->dataPath().receivePath().hostBytesInFlight = false;
    EXPECT_LT(rig.tickTime(), milliseconds(4));
    EXPECT_EQ(rig.screenRow(0, 4), "    ");
}

TEST(FloodTest, TheWaitEndsWithTheBudget) {
    FloodRig rig;
    rig.driver->dataPath().receivePath().hostBytesInFlight = true;  // and never delivered
    const milliseconds used = rig.tickTime();
    EXPECT_GE(used, kTickWorkBudget);
    EXPECT_LE(used, kTickWorkBudget + milliseconds(3));
}

// A receiver that keeps bringing bytes: the tick works until its budget is
// used and leaves the rest to the next ticks, which lose nothing.
TEST(FloodTest, WorkStopsWhenTheBudgetIsUsed) {
    FloodRig rig;
    rig.receiverKeepsBringingLines();
    const milliseconds used = rig.tickTime();
    EXPECT_GE(used, kTickWorkBudget);
    EXPECT_LE(used, kTickWorkBudget + milliseconds(3));
    EXPECT_FALSE(rig.driver->dataPath().receivePath().ring.empty());

    rig.driver->dataPath().receivePath().hostBytesInFlight = false;
    for (int tick = 0; tick < 100 && !rig.driver->dataPath().receivePath().ring.empty(); ++tick) rig.driver->tick();
    EXPECT_TRUE(rig.driver->dataPath().receivePath().ring.empty());
    EXPECT_EQ(rig.screenRow(23, 6), "line 9");
}

// The rest of a flood is taken between the ticks, in rounds of the same
// budget, until nothing more waits or comes.
TEST(FloodTest, AFloodGoesOnBetweenTheTicks) {
    FloodRig rig;
    rig.receiverKeepsBringingLines();
    rig.driver->tick();
    EXPECT_TRUE(rig.driver->floodGoesOn());
    rig.driver->drainFlood();
    EXPECT_TRUE(rig.driver->floodGoesOn());

    rig.driver->dataPath().receivePath().hostBytesInFlight = false;
    for (int round = 0; round < 100 && rig.driver->floodGoesOn(); ++round) rig.driver->drainFlood();
    EXPECT_FALSE(rig.driver->floodGoesOn());
    EXPECT_TRUE(rig.driver->dataPath().receivePath().ring.empty());
    EXPECT_EQ(rig.screenRow(23, 6), "line 9");
}

TEST(FloodTest, NoFloodWhenTheTickTookEverything) {
    FloodRig rig;
    rig.receiverHolds("late");
    rig.driver->tick();
    EXPECT_FALSE(rig.driver->floodGoesOn());
}

TEST(FloodTest, NoWaitWhileThePrinterHoldsTheGate) {
    FloodRig rig;
    rig.driver->dataPath().receivePath().hostBytesInFlight = true;
    rig.driver->dataPath().receivePath().gate.pause(GateReason::PrinterRing);
    EXPECT_LT(rig.tickTime(), milliseconds(6));
}

}  // namespace
}  // namespace kov::testing
