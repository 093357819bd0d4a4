// The sender: selectors, replies, identification, keys and packets on the
// way up, and the burst limits.
#include <gtest/gtest.h>

#include "kovgc/session/link_status.h"
#include "kovgc/tests/link_recorder.h"

namespace kov::test {
namespace {

struct SenderFixture : LinkFixture {
    // Runs the sender until a run adds nothing to what was sent; before starts at SIZE_MAX, so
    // there is always at least one run.
    void runUntilQuiet() {
        for (std::size_t before = SIZE_MAX; before != events.sent.size();) {
            before = events.sent.size();
            link.sender.run();
        }
    }
};

TEST_F(SenderFixture, KovTermKeysNameTheirChannelAgainEveryEightyBytes) {
    link.sender.setMode(SessionMode::KovTerm);
    for (int i = 0; i < 200; ++i) link.sender.queueUpstream('k');
    runUntilQuiet();
    Bytes keys80(80, 'k');
    // 200 keys go out as 203 bytes: the 0xE3 selector is sent again before each 80 keys, then
    // before the last 40.
    EXPECT_EQ(events.sent, Bytes{0xE3} + keys80 + Bytes{0xE3} + keys80 + Bytes{0xE3} + Bytes(40, 'k'));
}

TEST_F(SenderFixture, TelnetKeysGoOutWithoutSelector) {
    link.sender.setMode(SessionMode::Telnet);
    link.typeKeys(bytesOf("ls\r"));
    EXPECT_EQ(events.sent, bytesOf("ls\r"));
}

TEST_F(SenderFixture, FlowControlDataIsDisguised) {
    link.sender.setMode(SessionMode::Telnet);
    link.typeKeys({0x13, 0x11, 0x93, 0x91, 'x'});
    // 0x13, 0x11, 0x93 and 0x91 go out as 0xF0, 0xEF, 0xF7 and 0xF6, the same pairs the
    // demultiplexer maps back; 'x' passes unchanged.
    EXPECT_EQ(events.sent, (Bytes{0xF0, 0xEF, 0xF7, 0xF6, 'x'}));
}

TEST_F(SenderFixture, TelnetReplyWithOptionNineteenGoesOutDisguised) {
    // The host's 0xF0 is the data byte 0x13: IAC DO 19, answered IAC WONT 19.
    link.sender.setMode(SessionMode::Telnet);
    host({0xFF, 0xFD, 0xF0});
    // The demultiplexer passes Telnet bytes to the screen; feeding them to the Telnet layer here
    // queues its reply on the sender.
    for (std::uint8_t byte : link.takeScreen()) link.telnet.filter(byte);
    link.sender.run();
    EXPECT_EQ(events.sent, (Bytes{0xFF, 0xFC, 0xF0}));
}

TEST_F(SenderFixture, IdentificationGoesBeforeTheNextKey) {
    link.sender.setMode(SessionMode::KovTerm);
    host({0xF5});
    link.typeKeys(bytesOf("k"));
    // The 0xF5 request queues 0xF4 and the identification text, which go out ahead of the key and
    // its selector.
    EXPECT_EQ(events.sent, Bytes{0xF4} + bytesOf("M8V3Y%E715T8") + bytesOf("\xE3k"));
}

TEST_F(SenderFixture, AnnouncementAfterIdentificationSendsItAgain) {
    link.sender.setMode(SessionMode::Telnet);
    host({0xF5});
    link.sender.run();
    host({0xE7});
    link.typeKeys(bytesOf("k"));
    // Once identified, the announcement is answered with the identification text again, without
    // 0xF4, where 0xEB appears otherwise.
    EXPECT_EQ(events.sent, Bytes{0xF4} + bytesOf("M8V3Y%E715T8") + bytesOf("M8V3Y%E715T8") + bytesOf("\xE3k"));
}

TEST_F(SenderFixture, FirstKeyAfterModeSwitchIsPrecededBySelector) {
    link.sender.setMode(SessionMode::KovTerm);
    link.typeKeys(bytesOf("a"));
    host({0xE7});
    link.typeKeys(bytesOf("b"));
    // After the announcement reply 0xEB, the next key repeats the 0xE3 selector although the mode
    // stayed KovTerm.
    EXPECT_EQ(events.sent, bytesOf("\xE3" "a\xEB\xE3" "b"));
}

TEST_F(SenderFixture, HostXoffHoldsEverythingUntilXon) {
    link.sender.setMode(SessionMode::Telnet);
    host({0x13});
    link.typeKeys(bytesOf("abc"));
    EXPECT_TRUE(events.sent.empty());
    host({0x11});
    // The xon alone, with no explicit sender run in the test, lets the three held keys go out.
    EXPECT_EQ(events.sent, bytesOf("abc"));
}

TEST_F(SenderFixture, BurstsAreShortWhileTyping) {
    link.sender.setMode(SessionMode::Telnet);
    for (int i = 0; i < 700; ++i) link.sender.queueUpstream('t');
    link.sender.run();
    link.sender.clearTypingActivity();
    link.sender.run();
    // While typing activity lasts, a run sends at most kTypingBurst bytes; once it is cleared, the
    // next run sends kIdleBurst.
    EXPECT_EQ(events.bursts, (std::vector<std::size_t>{link::kTypingBurst, link::kIdleBurst}));
}

TEST_F(SenderFixture, TypingActivityRunsOutAfterFourHundredTicks) {
    link.sender.queueUpstream('t');
    // Queuing a key sets the activity to kTypingActivityTicks; a countdown at zero leaves it at
    // zero.
    for (int i = 0; i < link::kTypingActivityTicks - 1; ++i) link.sender.countDownTypingActivity();
    EXPECT_EQ(link.sender.state().typingActivity, 1);
    link.sender.countDownTypingActivity();
    link.sender.countDownTypingActivity();
    EXPECT_EQ(link.sender.state().typingActivity, 0);
}

TEST_F(SenderFixture, BurstEndsWhenHostBytesWait) {
    link.sender.setMode(SessionMode::Telnet);
    for (int i = 0; i < 10; ++i) link.sender.queueUpstream('w');
    receive(link.stage, bytesOf("x"));
    link.sender.run();
    // A stored host byte waiting for the demultiplexer ends the burst after one key.
    EXPECT_EQ(events.bursts, std::vector<std::size_t>{1});
}

TEST_F(SenderFixture, PacketGoesOnItsChannelWithLettersDisguisedAndCr) {
    ASSERT_EQ(link.sender.queuePacket(bytesOf("D eg"), false), kSuccess);
    link.sender.run();
    // The packet is framed as 0xE2, the body, then CR; 'e' and 'g' go out as 0xE5 and 0xE6, while
    // 'D' and the space pass unchanged.
    EXPECT_EQ(events.sent, (Bytes{0xE2, 'D', ' ', 0xE5, 0xE6, '\r'}));
    EXPECT_FALSE(link.sender.packetSending());
    EXPECT_EQ(events.selfAcknowledgements, 0);
}

TEST_F(SenderFixture, KeysGoBeforeAPacketAndEachNamesItsChannel) {
    link.sender.setMode(SessionMode::KovTerm);
    ASSERT_EQ(link.sender.queuePacket(bytesOf("A"), false), kSuccess);
    link.sender.queueUpstream('k');
    link.sender.run();
    // Queued keys are sent before a packet that was queued earlier.
    EXPECT_EQ(events.sent, bytesOf("\xE3k\xE2" "A\r"));
}

TEST_F(SenderFixture, SelfAcknowledgedPacketIsAcknowledgedOnceAllIsSent) {
    ASSERT_EQ(link.sender.queuePacket(Bytes(600, 'x'), true), kSuccess);
    // Framed, the packet is 602 bytes, more than one 512-byte idle burst, so the first run sends
    // only part and nothing is acknowledged yet.
    link.sender.run();
    EXPECT_EQ(events.selfAcknowledgements, 0);
    link.sender.run();
    EXPECT_EQ(events.selfAcknowledgements, 1);
    // The acknowledgement is not repeated on later runs.
    link.sender.run();
    EXPECT_EQ(events.selfAcknowledgements, 1);
}

TEST_F(SenderFixture, PacketEndingAtTheBurstLimitIsStillAcknowledged) {
    // E2, 510 bytes and CR fill one idle burst exactly.
    ASSERT_EQ(link.sender.queuePacket(Bytes(510, 'x'), true), kSuccess);
    link.sender.run();
    EXPECT_EQ(events.bursts, std::vector<std::size_t>{512});
    link.sender.run();
    EXPECT_EQ(events.selfAcknowledgements, 1);
}

TEST_F(SenderFixture, SecondPacketOrOverlongPacketIsRefused) {
    // A refused overlong packet does not occupy the channel: the next packet is accepted.
    EXPECT_EQ(link.sender.queuePacket(Bytes(link::kOutgoingPacketLimit + 1, 'x'), false), link::kPacketTooLong);
    ASSERT_EQ(link.sender.queuePacket(bytesOf("D"), false), kSuccess);
    EXPECT_EQ(link.sender.queuePacket(bytesOf("A"), false), link::kChannelBusy);
}

TEST_F(SenderFixture, KeysThatDoNotFitAreCountedForBeeps) {
    link.sender.setMode(SessionMode::Telnet);
    host({0x13});  // hold the sender so the upstream ring fills
    for (std::size_t i = 0; i < link::kUpstreamRingSize; ++i) link.sender.queueUpstream('u');
    link.typeKeys(bytesOf("kkk"));
    // The held sender lets the upstream ring fill, so none of the three keys fits and each beeps
    // once.
    EXPECT_EQ(link.beeps, 3);
}

// A socket that takes only part of a burst: the rest goes first next time,
// nothing is produced twice or lost, and keys wait in the upstream ring
// meanwhile.
TEST_F(SenderFixture, WhatTheSocketDidNotTakeGoesFirstNextTime) {
    link.sender.setMode(SessionMode::KovTerm);
    for (char key : std::string("abcdef")) link.sender.queueUpstream(static_cast<std::uint8_t>(key));
    events.socketRoom = 3;
    link.sender.run();
    EXPECT_EQ(events.sent, bytesOf("\xE3" "ab"));
    EXPECT_EQ(link.sender.unsentBytes(), 4u);  // "cdef", produced with the first burst
    events.socketRoom = 0;
    // With the socket taking nothing, 'g' waits in the upstream ring behind the unsent bytes.
    link.typeKeys(bytesOf("g"));
    link.sender.run();
    EXPECT_EQ(events.sent, bytesOf("\xE3" "ab"));
    events.socketRoom = SIZE_MAX;
    runUntilQuiet();
    // The held bytes go first, then 'g' with no new selector, as the channel did not change.
    EXPECT_EQ(events.sent, bytesOf("\xE3" "abcdefg"));
    EXPECT_EQ(link.sender.unsentBytes(), 0u);
}

}  // namespace
}  // namespace kov::test
