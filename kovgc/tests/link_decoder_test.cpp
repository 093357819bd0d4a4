// Receive decoding: run-length and quote bytes as the receiver thread stores
// them in the receive ring.
#include <gtest/gtest.h>

#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"

namespace kov::test {
namespace {

// A row pairs the bytes as they arrive with the bytes the receive ring should then hold.
struct DecodeCase {
    const char* name;
    Bytes wire;
    Bytes stored;
};

// A count is its byte minus 32: 0x25 is 37, so five copies, and 0x9F is 159, so 127. A count
// applies to the next byte only, even a quote byte, and a later count byte replaces an earlier
// one.
const DecodeCase kDecodeCases[] = {
    {"count gives n minus 32 copies", {0xF8, 0x25, 'A'}, bytesOf("AAAAA")},
    {"twice", {0xF9, 'A'}, bytesOf("AA")},
    {"quote is stored and its byte kept as data", {0xE8, 0xE3}, {0xE8, 0xE3}},
    {"quoted count byte is data", {0xE8, 0xF8, 'x'}, {0xE8, 0xF8, 'x'}},
    {"count of 32 stores nothing", {0xF8, 0x20, 'A', 'B'}, bytesOf("B")},
    {"negative count stores nothing", {0xF8, 0xA0, 'A', 'B'}, bytesOf("B")},
    {"largest count", {0xF8, 0x9F, 'z'}, Bytes(127, 'z')},
    {"count applies to a quote byte too", {0xF9, 0xE8, 0xE3}, {0xE8, 0xE8, 0xE3}},
    {"count is used once", {0xF9, 'a', 'b'}, bytesOf("aab")},
    {"second count byte overrides", {0xF8, 0x23, 0xF8, 0x22, 'q'}, bytesOf("qq")},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, StoresTheHostBytes) {
    ReceivePath path;
    ReceiveStage stage(path);
    receive(stage, GetParam().wire);
    EXPECT_EQ(drain(path.ring), GetParam().stored);
    // Every row fits in the ring, so no copy may be counted as dropped.
    EXPECT_EQ(path.overflow.load(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Decode, ::testing::ValuesIn(kDecodeCases), RowName());

TEST(Decode, CopiesBeyondTheRingAreDroppedAndCounted) {
    ReceivePath path;
    ReceiveStage stage(path);
    for (int i = 0; i < 70; ++i) receive(stage, {0xF8, 0x9F, 'z'});
    EXPECT_EQ(path.ring.size(), link::kReceiveRingSize);
    // No demultiplexer run drains the ring. Of the 70 × 127 = 8890 copies it keeps
    // kReceiveRingSize and counts the rest as overflow.
    EXPECT_EQ(path.overflow.load(), 70u * 127 - link::kReceiveRingSize);
}

}  // namespace
}  // namespace kov::test
