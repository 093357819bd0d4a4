// The sender: selectors, replies, identification, keys and packets on the
// way up, and the burst limits.
#include <gtest/gtest.h>

#include "kovgc/session/link_status.h"
#include "kovgc/tests/link_recorder.h"

namespace kov::test {
namespace {

struct SenderFixture : LinkFixture {
    void runUntilQuiet() {
        for (std::size_t before = SIZE_MAX; before != events.sent.size();) {
            before = events.sent.size();
            link.runSender();
        }
    }
};

TEST_F(SenderFixture, KovTermKeysNameTheirChannelAgainEveryEightyBytes) {
    link.setMode(SessionMode::KovTerm);
    for (int i = 0; i < 200; ++i) link.queueUpstream('k');
    runUntilQuiet();
    Bytes keys80(80, 'k');
    EXPECT_EQ(events.sent, Bytes{0xE3} + keys80 + Bytes{0xE3} + keys80 + Bytes{0xE3} + Bytes(40, 'k'));
}

TEST_F(SenderFixture, TelnetKeysGoOutWithoutSelector) {
    link.setMode(SessionMode::Telnet);
    typeKeys(link, bytesOf("ls\r"));
    EXPECT_EQ(events.sent, bytesOf("ls\r"));
}

TEST_F(SenderFixture, FlowControlDataIsDisguised) {
    link.setMode(SessionMode::Telnet);
    typeKeys(link, {0x13, 0x11, 0x93, 0x91, 'x'});
    EXPECT_EQ(events.sent, (Bytes{0xF0, 0xEF, 0xF7, 0xF6, 'x'}));
}

TEST_F(SenderFixture, TelnetReplyWithOptionNineteenGoesOutDisguised) {
    // The host's 0xF0 is the data byte 0x13: IAC DO 19, answered IAC WONT 19.
    link.setMode(SessionMode::Telnet);
    host({0xFF, 0xFD, 0xF0});
    while (auto byte = link.rings().screen.pop()) link.telnet().filter(*byte);
    link.runSender();
    EXPECT_EQ(events.sent, (Bytes{0xFF, 0xFC, 0xF0}));
}

TEST_F(SenderFixture, IdentificationGoesBeforeTheNextKey) {
    link.setMode(SessionMode::KovTerm);
    host({0xF5});
    typeKeys(link, bytesOf("k"));
    EXPECT_EQ(events.sent, Bytes{0xF4} + bytesOf("M8V3Y%E715T8") + bytesOf("\xE3k"));
}

TEST_F(SenderFixture, AnnouncementAfterIdentificationSendsItAgain) {
    link.setMode(SessionMode::Telnet);
    host({0xF5});
    link.runSender();
    host({0xE7});
    typeKeys(link, bytesOf("k"));
    EXPECT_EQ(events.sent, Bytes{0xF4} + bytesOf("M8V3Y%E715T8") + bytesOf("M8V3Y%E715T8") + bytesOf("\xE3k"));
}

TEST_F(SenderFixture, FirstKeyAfterModeSwitchIsPrecededBySelector) {
    link.setMode(SessionMode::KovTerm);
    typeKeys(link, bytesOf("a"));
    host({0xE7});
    typeKeys(link, bytesOf("b"));
    EXPECT_EQ(events.sent, bytesOf("\xE3" "a\xEB\xE3" "b"));
}

TEST_F(SenderFixture, HostXoffHoldsEverythingUntilXon) {
    link.setMode(SessionMode::Telnet);
    host({0x13});
    typeKeys(link, bytesOf("abc"));
    EXPECT_TRUE(events.sent.empty());
    host({0x11});
    EXPECT_EQ(events.sent, bytesOf("abc"));
}

TEST_F(SenderFixture, BurstsAreShortWhileTyping) {
    link.setMode(SessionMode::Telnet);
    for (int i = 0; i < 700; ++i) link.queueUpstream('t');
    link.runSender();
    link.clearTypingActivity();
    link.runSender();
    EXPECT_EQ(events.bursts, (std::vector<std::size_t>{link::kTypingBurst, link::kIdleBurst}));
}

TEST_F(SenderFixture, TypingActivityRunsOutAfterFourHundredTicks) {
    link.queueUpstream('t');
    for (int i = 0; i < link::kTypingActivityTicks - 1; ++i) link.countDownTypingActivity();
    EXPECT_EQ(link.state().typingActivity, 1);
    link.countDownTypingActivity();
    link.countDownTypingActivity();
    EXPECT_EQ(link.state().typingActivity, 0);
}

TEST_F(SenderFixture, BurstEndsWhenHostBytesWait) {
    link.setMode(SessionMode::Telnet);
    for (int i = 0; i < 10; ++i) link.queueUpstream('w');
    receive(stage, bytesOf("x"));
    link.runSender();
    EXPECT_EQ(events.bursts, std::vector<std::size_t>{1});
}

TEST_F(SenderFixture, PacketGoesOnItsChannelWithLettersDisguisedAndCr) {
    ASSERT_EQ(link.queuePacket(bytesOf("D eg"), false), kSuccess);
    link.runSender();
    EXPECT_EQ(events.sent, (Bytes{0xE2, 'D', ' ', 0xE5, 0xE6, '\r'}));
    EXPECT_FALSE(link.packetSending());
    EXPECT_EQ(events.selfAcknowledgements, 0);
}

TEST_F(SenderFixture, KeysGoBeforeAPacketAndEachNamesItsChannel) {
    link.setMode(SessionMode::KovTerm);
    ASSERT_EQ(link.queuePacket(bytesOf("A"), false), kSuccess);
    link.queueUpstream('k');
    link.runSender();
    EXPECT_EQ(events.sent, bytesOf("\xE3k\xE2" "A\r"));
}

TEST_F(SenderFixture, SelfAcknowledgedPacketIsAcknowledgedOnceAllIsSent) {
    ASSERT_EQ(link.queuePacket(Bytes(600, 'x'), true), kSuccess);
    link.runSender();
    EXPECT_EQ(events.selfAcknowledgements, 0);
    link.runSender();
    EXPECT_EQ(events.selfAcknowledgements, 1);
    link.runSender();
    EXPECT_EQ(events.selfAcknowledgements, 1);
}

TEST_F(SenderFixture, PacketEndingAtTheBurstLimitIsStillAcknowledged) {
    // E2, 510 bytes and CR fill one idle burst exactly.
    ASSERT_EQ(link.queuePacket(Bytes(510, 'x'), true), kSuccess);
    link.runSender();
    EXPECT_EQ(events.bursts, std::vector<std::size_t>{512});
    link.runSender();
    EXPECT_EQ(events.selfAcknowledgements, 1);
}

TEST_F(SenderFixture, SecondPacketOrOverlongPacketIsRefused) {
    EXPECT_EQ(link.queuePacket(Bytes(link::kOutgoingPacketLimit + 1, 'x'), false), link::kPacketTooLong);
    ASSERT_EQ(link.queuePacket(bytesOf("D"), false), kSuccess);
    EXPECT_EQ(link.queuePacket(bytesOf("A"), false), link::kChannelBusy);
}

TEST_F(SenderFixture, KeysThatDoNotFitAreCountedForBeeps) {
    link.setMode(SessionMode::Telnet);
    host({0x13});  // hold the sender so the upstream ring fills
    for (std::size_t i = 0; i < link::kUpstreamRingSize; ++i) link.queueUpstream('u');
    for (int i = 0; i < 3; ++i) link.rings().keyboard.push('k');
    EXPECT_EQ(link.moveKeyboardOutput(), 3u);
}

}  // namespace
}  // namespace kov::test
