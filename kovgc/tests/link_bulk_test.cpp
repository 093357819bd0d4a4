// Host bytes moved in runs rather than one by one: the rings' bulk ends,
// the receive stage's runs of plain bytes and the demultiplexer's blocks
// must leave exactly what byte by byte would, and stop where it would.
#include <gtest/gtest.h>

#include <deque>

#include "kovgc/tests/link_recorder.h"

namespace kov::test {
namespace {

TEST(RingBulk, KeepsOrderAcrossTheWrapAndStopsAtFullAndEmpty) {
    ByteRing<7> ring;
    std::deque<std::uint8_t> model;
    std::uint8_t next = 0;
    // Sizes that wrap the ring at every offset, and ask for more than fits
    // or is held.
    for (std::size_t size : {3u, 5u, 2u, 9u, 1u, 6u, 4u, 7u, 0u, 8u}) {
        Bytes in(size);
        for (std::uint8_t& byte : in) byte = next++;
        const std::size_t room = ring.freeSpace();
        const std::size_t pushed = ring.pushSome(in);
        EXPECT_EQ(pushed, std::min(size, room));
        model.insert(model.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(pushed));
        next = static_cast<std::uint8_t>(next - (size - pushed));

        Bytes out(size / 2 + 1);
        const std::size_t popped = ring.popSome(out);
        ASSERT_EQ(popped, std::min(out.size(), model.size()));
        for (std::size_t i = 0; i < popped; ++i) {
            EXPECT_EQ(out[i], model.front());
            model.pop_front();
        }
        EXPECT_EQ(ring.size(), model.size());
    }
    EXPECT_EQ(drain(ring), Bytes(model.begin(), model.end()));
    Bytes none(4);
    EXPECT_EQ(ring.popSome(none), 0u);
}

// Looking before taking, across the wrap: a peek shows what a pop would
// take and takes nothing; drop then takes just that many.
TEST(RingBulk, PeekShowsWithoutTakingAndDropTakes) {
    ByteRing<7> ring;
    Bytes seen(5);
    for (std::uint8_t round = 0; round < 6; ++round) {
        const Bytes in = {round, static_cast<std::uint8_t>(round + 10), static_cast<std::uint8_t>(round + 20)};
        ASSERT_EQ(ring.pushSome(in), 3u);
        EXPECT_EQ(ring.peekSome(seen), 3u);
        EXPECT_EQ(Bytes(seen.begin(), seen.begin() + 3), in);
        EXPECT_EQ(ring.size(), 3u);
        ring.drop(2);
        EXPECT_EQ(ring.pop(), in[2]);
        ring.drop(5);  // more than it holds: takes what there is
        EXPECT_TRUE(ring.empty());
    }
}

// Wire bytes with every coding form, taken in runs as the receiver thread
// takes a socket read, store what taking them one by one stores.
TEST(ReceiveRuns, StoreWhatByteByByteStores) {
    const Bytes wire = bytesOf("plain ") + Bytes{0xF8, 32 + 5, 'x'} + bytesOf("mid") + Bytes{0xF9, 'y'} +
                       Bytes{0xE8, 0xF8} + bytesOf("after quote") + Bytes{0xF8, 32, 'z', 0xF8} + bytesOf("!end");
    for (std::size_t split = 1; split <= wire.size(); ++split) {
        ReceivePath oneByOnePath, runPath;
        ReceiveStage oneByOne(oneByOnePath), runs(runPath);
        receive(oneByOne, wire);
        for (std::size_t at = 0; at < wire.size(); at += split) {
            std::span<const std::uint8_t> read(wire.data() + at, std::min(split, wire.size() - at));
            while (!read.empty()) read = read.subspan(runs.take(read));
        }
        EXPECT_EQ(drain(runPath.ring), drain(oneByOnePath.ring)) << "reads of " << split;
    }
}

TEST(ReceiveRuns, StopRightAfterTheByteThatClosesTheGate) {
    ReceivePath path;
    ReceiveGate& gate = path.gate;
    ReceiveStage stage(path);
    const std::size_t toPause = link::kReceiveRingSize - link::kPauseFreeBytes;
    receive(stage, Bytes(toPause - 5, 'a'));
    ASSERT_TRUE(gate.isOpen());

    const Bytes read(40, 'b');
    EXPECT_EQ(stage.take(read), 5u);
    EXPECT_TRUE(gate.isPaused(GateReason::ReceiveRing));
    EXPECT_EQ(path.ring.freeSpace(), link::kPauseFreeBytes);
}

// Screen text between link bytes that switch channels, quote, disguise and
// stop the sender: every byte logged, each channel gets its own, and each
// screen byte counts as host output.
TEST_F(LinkFixture, BlocksSpreadEveryByteToItsChannel) {
    const Bytes wire = bytesOf("ab") + Bytes{0x13} + bytesOf("cd") + Bytes{0xE8, 0xE4} + Bytes{0xF0} +
                       Bytes{0xF3} + bytesOf("CMD\r") + Bytes{0xE3} + bytesOf("ef") + Bytes{0x11} + bytesOf("g");
    host(wire);
    EXPECT_EQ(events.logged, wire);
    EXPECT_EQ(link.takeScreen(), (bytesOf("abcd") + Bytes{0xE4, 0x13} + bytesOf("efg")));
    EXPECT_EQ(events.commandLines, std::vector<std::string>{"CMD"});
    EXPECT_EQ(events.hostOutput, 9);
    EXPECT_FALSE(link.sender.state().hostXoff);
}

// The receiver closes the gate after the tick has already emptied the
// receive ring: the next demultiplexer run reopens it though it finds no
// byte, or the receiver would wait for good.
TEST_F(LinkFixture, GateClosedBehindAnEmptiedRingReopens) {
    host(bytesOf("all taken"));
    link.receive.gate.pause(GateReason::ReceiveRing);
    link.demux.run();
    EXPECT_TRUE(link.receive.gate.isOpen());
}

}  // namespace
}  // namespace kov::test
