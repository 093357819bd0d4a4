// The demultiplexer: host bytes spread over the channels, fed whole and one
// byte a tick.
#include <gtest/gtest.h>

#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"

namespace kov::test {
namespace {

struct DemuxCase {
    const char* name;
    Bytes wire;
    Bytes screen;
    Bytes printer = {};
    std::vector<Bytes> packetLines = {};
    std::vector<std::string> commandLines = {};
    std::vector<int> encodingLevels = {};
};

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
    void check(RecordingEvents& events, Link& link) {
        const DemuxCase& row = GetParam();
        EXPECT_EQ(drain(link.rings().screen), row.screen);
        EXPECT_EQ(drain(link.rings().printer), row.printer);
        EXPECT_EQ(events.packetLines, row.packetLines);
        EXPECT_EQ(events.commandLines, row.commandLines);
        EXPECT_EQ(events.encodingLevels, row.encodingLevels);
    }
};

TEST_P(Demux, Whole) {
    RecordingEvents events;
    Link link(events);
    ReceiveStage stage(link.rings(), link.gate());
    receive(stage, GetParam().wire);
    link.demultiplex();
    check(events, link);
}

TEST_P(Demux, OneByteATick) {
    RecordingEvents events;
    Link link(events);
    ReceiveStage stage(link.rings(), link.gate());
    for (std::uint8_t byte : GetParam().wire) {
        stage.take(byte);
        link.demultiplex();
    }
    check(events, link);
}

INSTANTIATE_TEST_SUITE_P(Table, Demux, ::testing::ValuesIn(kDemuxCases), RowName());

using DemuxFixture = LinkFixture;

TEST_F(DemuxFixture, EveryByteTakenIsLoggedLinkBytesIncluded) {
    host({0xE3, 0xF8, 0x23, 'A', 0x13, 0xE8, 0xE4});
    EXPECT_EQ(events.logged, (Bytes{0xE3, 'A', 'A', 'A', 0x13, 0xE8, 0xE4}));
}

TEST_F(DemuxFixture, ScreenAndPrinterBytesMarkHostOutput) {
    host(bytesOf("ab\xE4p\xE2q"));
    EXPECT_EQ(events.hostOutput, 3);
}

TEST_F(DemuxFixture, AnnouncementInTelnetModeSwitchesAndIsAnswered) {
    link.setMode(SessionMode::Telnet);
    host({0xE7});
    EXPECT_EQ(link.mode(), SessionMode::KovTerm);
    EXPECT_EQ(events.modes.back(), SessionMode::KovTerm);
    link.runSender();
    EXPECT_EQ(events.sent, Bytes{0xEB});
    EXPECT_TRUE(drain(link.rings().screen).empty());
}

TEST_F(DemuxFixture, SeventhAnnouncementIsIgnored) {
    host(Bytes(7, 0xE7));
    EXPECT_EQ(link.state().announcements, link::kMaxAnnouncements);
    link.runSender();
    EXPECT_EQ(events.sent, Bytes(6, 0xEB));
    link.setMode(SessionMode::Telnet);
    host({0xE7});
    EXPECT_EQ(link.mode(), SessionMode::Telnet);
}

TEST_F(DemuxFixture, OverlongPacketLineIsCutAtItsLimit) {
    host(Bytes{0xE2} + Bytes(link::kPacketLineLimit + 50, 'p') + Bytes{'\r'});
    ASSERT_EQ(events.packetLines.size(), 1u);
    EXPECT_EQ(events.packetLines[0].size(), link::kPacketLineLimit);
}

TEST_F(DemuxFixture, CommandLinesOfSeventyNineOrMoreAreNotRun) {
    host(Bytes{0xF3} + Bytes(78, 'c') + Bytes{'\r'} + Bytes(79, 'd') + Bytes{'\r'} + bytesOf("\rCD X\r"));
    ASSERT_EQ(events.commandLines.size(), 2u);
    EXPECT_EQ(events.commandLines[0], std::string(78, 'c'));
    EXPECT_EQ(events.commandLines[1], "CD X");
}

TEST_F(DemuxFixture, StopsWhileTheScreenRingIsNearlyFull) {
    // Two rounds of receiving: more than the screen ring can take.
    for (int round = 0; round < 2; ++round) {
        receive(stage, Bytes(5000, 's'));
        link.demultiplex();
    }
    EXPECT_EQ(link.rings().screen.size(), link::kScreenRingSize - link::kScreenRingReserve);
    EXPECT_EQ(link.rings().receive.size(), 10000 - (link::kScreenRingSize - link::kScreenRingReserve));
    drain(link.rings().screen);
    link.demultiplex();
    EXPECT_TRUE(link.rings().receive.empty());
    EXPECT_EQ(link.rings().screenOverflow, 0u);
}

}  // namespace
}  // namespace kov::test
