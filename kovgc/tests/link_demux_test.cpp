// The demultiplexer: host bytes spread over the channels, fed whole and one
// byte a tick.
#include <gtest/gtest.h>

#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"

namespace kov::test {
namespace {

// The members after screen default to empty, so a row names only what it expects besides the
// screen; an empty list expects that event never to fire.
struct DemuxCase {
    const char* name;
    Bytes wire;
    Bytes screen;
    Bytes printer = {};
    std::vector<Bytes> packetLines = {};
    std::vector<std::string> commandLines = {};
    std::vector<int> encodingLevels = {};
};

// Adjacent literals such as "\xE2" "D @hi\r" keep a hex escape from swallowing the hex-digit
// letters after it, as "\xE2D" would. 0xE2 routes what follows to the packet line until CR, 0xE4
// to the printer and 0xE3 back to the screen.
const DemuxCase kDemuxCases[] = {
    {"run of five", {0xF8, 0x25, 'A'}, bytesOf("AAAAA")},
    {"run of two", {0xF9, 'A'}, bytesOf("AA")},
    {"quoted selector is data", {0xE8, 0xE3}, {0xE3}},
    {"quoted quote is data", {0xE8, 0xE8}, {0xE8}},
    {"disguised flow control", {0xEF, 0xF0, 0xF6, 0xF7}, {0x11, 0x13, 0x91, 0x93}},
    {"packet line then screen", bytesOf("\xE2" "D @hi\r" "\xE3" "x"), bytesOf("x"), {}, {bytesOf("D @hi")}},
    {"empty packet line ignored", bytesOf("\xE2\r\r\xE3"), {}},
    {"printer channel", bytesOf("\xE4pq\xE3r"), bytesOf("r"), bytesOf("pq")},
    {"command line", bytesOf("\xF3" "BYE\r"), {}, {}, {}, {"BYE"}},
    {"encoding level after key V", bytesOf("\xF4V#%"), {}, {}, {}, {}, {3, 5}},
    {"encoding key other than V", bytesOf("\xF4X#"), {}},
    {"xoff and xon are not data", bytesOf("a\x13" "b\x11" "c"), bytesOf("abc")},
    {"identification request is not data", bytesOf("a\xF5" "b"), bytesOf("ab")},
};

class Demux : public ::testing::TestWithParam<DemuxCase> {
protected:
    // takeScreen and takePrinter empty what they return, so each check sees only this test's
    // bytes.
    void check(RecordingEvents& events, TestLink& link) {
        const DemuxCase& row = GetParam();
        EXPECT_EQ(link.takeScreen(), row.screen);
        EXPECT_EQ(link.takePrinter(), row.printer);
        EXPECT_EQ(events.packetLines, row.packetLines);
        EXPECT_EQ(events.commandLines, row.commandLines);
        EXPECT_EQ(events.encodingLevels, row.encodingLevels);
    }
};

TEST_P(Demux, Whole) {
    RecordingEvents events;
    TestLink link(events);
    link.host(GetParam().wire);
    check(events, link);
}

// Storing a byte and running the demultiplexer once per byte makes selector, count and line state
// carry across runs; the result must match the Whole test.
TEST_P(Demux, OneByteATick) {
    RecordingEvents events;
    TestLink link(events);
    for (std::uint8_t byte : GetParam().wire) link.host({byte});
    check(events, link);
}

INSTANTIATE_TEST_SUITE_P(Table, Demux, ::testing::ValuesIn(kDemuxCases), RowName());

using DemuxFixture = LinkFixture;

// Bytes are logged after decoding: 0xF8 0x23 gives 35 − 32 = 3 copies of 'A' and is not itself
// logged, while the selector, xoff and quote bytes are.
TEST_F(DemuxFixture, EveryByteTakenIsLoggedLinkBytesIncluded) {
    host({0xE3, 0xF8, 0x23, 'A', 0x13, 0xE8, 0xE4});
    EXPECT_EQ(events.logged, (Bytes{0xE3, 'A', 'A', 'A', 0x13, 0xE8, 0xE4}));
}

// 'a' and 'b' on the screen and 'p' on the printer count; 'q' after 0xE2 is on the packet channel
// and does not, giving 3.
TEST_F(DemuxFixture, ScreenAndPrinterBytesMarkHostOutput) {
    host(bytesOf("ab\xE4p\xE2q"));
    EXPECT_EQ(events.hostOutput, 3);
}

TEST_F(DemuxFixture, AnnouncementInTelnetModeSwitchesAndIsAnswered) {
    link.sender.setMode(SessionMode::Telnet);
    host({0xE7});
    EXPECT_EQ(link.sender.mode(), SessionMode::KovTerm);
    EXPECT_EQ(events.modes.back(), SessionMode::KovTerm);
    // The demultiplexer only queues the reply 0xEB; it goes out on this sender run.
    link.sender.run();
    EXPECT_EQ(events.sent, Bytes{0xEB});
    EXPECT_TRUE(link.takeScreen().empty());
}

TEST_F(DemuxFixture, SeventhAnnouncementIsIgnored) {
    host(Bytes(7, 0xE7));
    // Six announcements are answered; the seventh leaves the count at kMaxAnnouncements and queues
    // nothing.
    EXPECT_EQ(link.demux.state().announcements, link::kMaxAnnouncements);
    link.sender.run();
    EXPECT_EQ(events.sent, Bytes(6, 0xEB));
    // A mode change does not reset the count, so even in Telnet mode a further 0xE7 no longer
    // switches.
    link.sender.setMode(SessionMode::Telnet);
    host({0xE7});
    EXPECT_EQ(link.sender.mode(), SessionMode::Telnet);
}

TEST_F(DemuxFixture, OverlongPacketLineIsCutAtItsLimit) {
    host(Bytes{0xE2} + Bytes(link::kPacketLineLimit + 50, 'p') + Bytes{'\r'});
    ASSERT_EQ(events.packetLines.size(), 1u);
    EXPECT_EQ(events.packetLines[0].size(), link::kPacketLineLimit);
}

TEST_F(DemuxFixture, CommandLinesOfSeventyNineOrMoreAreNotRun) {
    // 78 bytes make a line that is run, 79 are dropped whole, and the lone CR ends an empty line
    // that is not reported, which leaves two lines.
    host(Bytes{0xF3} + Bytes(78, 'c') + Bytes{'\r'} + Bytes(79, 'd') + Bytes{'\r'} + bytesOf("\rCD X\r"));
    ASSERT_EQ(events.commandLines.size(), 2u);
    EXPECT_EQ(events.commandLines[0], std::string(78, 'c'));
    EXPECT_EQ(events.commandLines[1], "CD X");
}

// A screen stage that stops (a scroll, a routing switch) stops the
// demultiplexer there: the rest stays in the receive ring, in order, and is
// routed only when the next run reaches it.
TEST_F(DemuxFixture, StopsWhereTheScreenStops) {
    struct StoppingScreen : ScreenChannel {
        Bytes bytes;
        // Takes only the first byte of each offer and reports one byte taken.
        std::size_t screenBytes(std::span<const std::uint8_t> offered) override {
            bytes.push_back(offered.front());
            return 1;  // one byte a call, as after a scroll on every byte
        }
    } screen;
    Demultiplexer demux(link.receive, link.printer, link.sender, screen, events);
    receive(link.stage, bytesOf("ab\xE4p\xE3" "c"));
    EXPECT_EQ(demux.run(), 1u);
    EXPECT_EQ(screen.bytes, bytesOf("a"));
    EXPECT_EQ(link.receive.ring.size(), 5u);
    while (demux.run() > 0) {
    }
    EXPECT_EQ(screen.bytes, bytesOf("abc"));
    EXPECT_EQ(link.takePrinter(), bytesOf("p"));
    // Bytes are logged in wire order across all the stopped runs, channel selectors included.
    EXPECT_EQ(events.logged, bytesOf("ab\xE4p\xE3" "c"));
}

// A full printer ring holds the printer channel's bytes in the receive ring
// until the printer service makes room; nothing is dropped.
TEST_F(DemuxFixture, WaitsForAFullPrinterRing) {
    host(Bytes{0xE4} + Bytes(link::kPrinterRingSize - 100, 'p'));
    // The printer channel is still selected from the first call. 100 of these bytes fit the
    // printer ring and 20 wait in the receive ring.
    host(Bytes(120, 'q'));
    EXPECT_TRUE(link.printer.full());
    EXPECT_EQ(link.receive.ring.size(), 20u);
    EXPECT_EQ(link.takePrinter().size(), link::kPrinterRingSize);
    link.demux.run();
    EXPECT_EQ(link.takePrinter(), Bytes(20, 'q'));
}

}  // namespace
}  // namespace kov::test
