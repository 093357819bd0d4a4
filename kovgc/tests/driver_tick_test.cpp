#include <gtest/gtest.h>

#include <chrono>

#include "driver_fakes.h"

namespace kov::testing {
namespace {

using std::chrono::milliseconds;

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i % 10) + "\r\n";
    return text;
}

bool drained(SessionDriver& driver) { return driver.dataPath().receivePath().ring.empty(); }

void keyQueued(SessionDriver& driver, char key) {
    const auto byte = static_cast<std::uint8_t>(key);
    driver.dataPath().sender().queueKey(std::span(&byte, 1));
}

TEST(TickTest, KeysGoOutBeforeTheHostIsHeard) {
    DriverRig rig;
    rig.startConnected(true);
    keyQueued(*rig.driver, 'x');
    rig.hostSends("\x13Hi");  // XOFF, then text
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "x");  // sent (step 4) before the XOFF was read (step 5)
    EXPECT_EQ(rig.screenRow(0, 2), "Hi");  // and shown in the same tick (step 6)

    keyQueued(*rig.driver, 'y');
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "x");
    rig.hostSends("\x11");  // XON runs the sender
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "xy");
}

// Caps Lock starts as the system has it, follows presses, and is read again
// when the window gains the keyboard.
TEST(TickTest, CapsLockFollowsTheSystemAndThePresses) {
    DriverRig rig;
    rig.startConnected(true);
    auto type = [&](PcKey key) {
        rig.driver->keyEvent(KeyAction::Press, key);
        rig.driver->keyEvent(KeyAction::Release, key);
        rig.driver->tick();
    };
    rig.driver->capsLockFromSystem(true);
    type(PcKey::A);
    type(PcKey::CapsLock);
    type(PcKey::A);
    rig.driver->capsLockFromSystem(true);  // turned on in another window
    type(PcKey::A);
    EXPECT_EQ(rig.connector.sent, "AaA");
}

TEST(TickTest, NotesTheSecondOfTheDay) {
    DriverRig rig;
    rig.start();
    rig.clock.second = 4321;
    rig.driver->tick();
    EXPECT_EQ(rig.driver->secondOfDay(), 4321);
}

TEST(TickTest, KovTermKeysAreScanCodesBehindTheKeySelector) {
    DriverRig rig;
    rig.startConnected(false);
    EXPECT_TRUE(rig.driver->keyEvent(KeyAction::Press, PcKey::A));
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "\xE3\x1E");
}

TEST(TickTest, TelnetNegotiationIsAnsweredAndTextAfterItShown) {
    DriverRig rig;
    rig.startConnected(true);
    rig.hostSends("\xFF\xFD\x18\xFF\xF1ok");  // IAC DO 24, IAC NOP, text
    rig.driver->tick();
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "\xFF\xFB\x18");
    EXPECT_EQ(rig.screenRow(0, 3), "ok ");
}

TEST(TickTest, ABusyHostIsDrainedWithinOneTickAndRepaintedOnce) {
    DriverRig rig;
    rig.startConnected(true);
    const int updatesBefore = rig.surface.updates;
    rig.hostSends(lines(1000));  // 8000 bytes, a scroll per line
    rig.driver->tick();
    EXPECT_TRUE(drained(*rig.driver));
    EXPECT_EQ(rig.screenRow(23, 6), "line 9");
    EXPECT_EQ(rig.surface.updates, updatesBefore + 1);
}

TEST(TickTest, PrinterBytesGoToThePrinterNotTheScreen) {
    DriverRig rig;
    rig.startConnected(false);
    rig.hostSends("\xE4prn\xE3scr");
    rig.driver->tick();
    EXPECT_EQ(rig.outputs.files["printer"], "prn");
    EXPECT_EQ(rig.screenRow(0, 3), "scr");
}

// VT100 printer-controller output far beyond what the printer ring holds:
// the interpreter stops while the ring is full and the printer service
// drains it between rounds, so nothing is lost and the gate reopens.
TEST(TickTest, PrinterControllerBytesBeyondThePrinterRingAreNotLost) {
    DriverRig rig;
    rig.startConnected(true);
    HostRing& receive = rig.driver->dataPath().receivePath().ring;
    rig.hostSends("\x1b[5i");
    std::size_t printed = 0;
    for (int round = 0; round < 3; ++round) {
        while (receive.push('x')) ++printed;
        for (int tick = 0; tick < 10 && !drained(*rig.driver); ++tick) rig.driver->tick();
    }
    PrinterRing& printer = rig.driver->dataPath().printerRing();
    for (int tick = 0; tick < 1000 && !printer.empty(); ++tick) rig.driver->tick();

    EXPECT_TRUE(drained(*rig.driver));
    EXPECT_EQ(rig.outputs.files["printer"].size(), printed);
    EXPECT_EQ(rig.outputs.files["printer"].find_first_not_of('x'), std::string::npos);
    EXPECT_TRUE(rig.driver->dataPath().receivePath().gate.isOpen());
}

TEST(TickTest, TheSessionLogKeepsEveryReceivedByte) {
    DriverRig rig;
    rig.startConnected(false);
    rig.driver->nonClientPress();
    rig.driver->command(static_cast<int>(CommandId::OpenSessionLog));
    rig.hostSends("\xE4p\xE3ok");  // link bytes and every channel's bytes
    rig.driver->tick();
    rig.driver->nonClientPress();
    rig.driver->command(static_cast<int>(CommandId::CloseSessionLog));
    EXPECT_EQ(rig.outputs.files["/nonexistent-kov-install/Session.log"], "\xE4p\xE3ok");
}

}  // namespace
}  // namespace kov::testing
