// The data encoding: the cases the host's decoder depends on, round trips
// of every byte and run length at both levels, and what the decoder refuses.
#include <gtest/gtest.h>

#include <random>

#include "kovgc/tests/link_test_names.h"
#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/transfer/data_encoding.h"

namespace kov::test {
namespace {

using transfer::decodeData;
using transfer::encodeData;

// One row: the level given to both calls, the plain bytes, and the exact bytes the encoder must
// produce; `name` labels the generated test through RowName.
struct EncodeCase {
    const char* name;
    int level;
    Bytes plain;
    Bytes encoded;
};

// Level 0 rows and level 3 rows (named "binary:"); each encoded form must come out byte for byte,
// and it must also decode back to its plain form.
const EncodeCase kEncodeCases[] = {
    {"two text lines", 0, bytesOf("ab\r\ncd\r\n"), bytesOf("ab!cd!")},
    {"five spaces", 0, bytesOf("     "), bytesOf("@% ")},
    {"control then letter", 0, {0x01, 'x'}, {'`', 0x22, '^', 'x'}},
    {"no table A entry", 0, {0x16}, bytesOf("`16")},
    {"binary: LF alone escaped", 3, {0x0A}, bytesOf("`*")},
    {"binary: table B entry after a shift", 3, {0x0A, 0x16}, bytesOf("`*%")},
    {"binary: table B byte unshifted", 3, {0x16}, {0x16}},
    {"binary: control bytes travel as they are", 3, {0x01, 0x16 - 1}, {0x01, 0x15}},
    {"TAB unshifted and shifted", 0, {0x09, 0x01, 0x09}, {'%', '`', 0x22, 'R'}},
    {"reserved characters", 0, bytesOf("e%"), bytesOf("`6525")},
    {"shifted byte with an entry stays shifted", 0, {0x01, 0x43}, {'`', 0x22, '-'}},
    {"CR LF while shifted", 0, {0x01, 0x0D, 0x0A}, bytesOf("`\"U*")},
    {"run of 90 then 1", 0, Bytes(91, 'a'), bytesOf("@zaa")},
    {"run of an escaped byte", 0, Bytes(4, 0xFF), bytesOf("@$`P")},
    {"high bytes", 0, {0xE0, 0x80}, bytesOf("`zD")},
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

// The decode step works on the encoder's own output, not the row's, so a row passes only when both
// directions agree with the table.
TEST_P(Encode, EncodesAndDecodesBack) {
    const EncodeCase& row = GetParam();
    Bytes out;
    ASSERT_EQ(encodeData(row.level, row.plain, out), kSuccess);
    EXPECT_EQ(out, row.encoded);
    Bytes back;
    ASSERT_EQ(decodeData(row.level, out, back), kSuccess);
    EXPECT_EQ(back, row.plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, Encode, ::testing::ValuesIn(kEncodeCases),
                         RowName());

// Each of the two levels gets the same 1024-byte input, which must survive the round trip and
// encode only to bytes that may travel on the line.
TEST(EncodingRoundTrip, EveryByteAndRunLengthAtBothLevels) {
    for (int level : {0, 3}) {
        Bytes every;
        // The two sweeps give 512 bytes holding every value twice, once rising and once falling.
        for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<std::uint8_t>(byte));
        for (int byte = 255; byte >= 0; --byte) every.push_back(static_cast<std::uint8_t>(byte));
        // Runs of 1, 8, 15, …, 197 bytes, each filled with its own length. The resize to 1024
        // keeps the runs 1 through 78 whole (512 + 474 = 986 bytes) and 38 bytes of the run of 85.
        for (std::size_t run = 1; run <= 200; run += 7) every.insert(every.end(), run, static_cast<std::uint8_t>(run));
        every.resize(1024);
        Bytes encoded, back;
        ASSERT_EQ(encodeData(level, every, encoded), kSuccess);
        ASSERT_EQ(decodeData(level, encoded, back), kSuccess);
        EXPECT_EQ(back, every) << "level " << level;
        // A level below 3 also allows only printable bytes or TAB; level 3 checks just CR and the
        // 0xE0 and higher range.
        for (std::uint8_t c : encoded) {
            EXPECT_NE(c, 0x0D) << "a CR would end the packet line";
            EXPECT_LT(c, 0xE0) << "link bytes never travel as data";
            if (level < 3) {
                EXPECT_TRUE(c >= 0x20 || c == 0x09) << int(c);
            }
        }
    }
}

TEST(EncodingRoundTrip, RandomChunksFitOnePacket) {
    // The fixed seed 7 gives the same chunks on every run. Odd rounds draw bytes from all 256
    // values; even rounds draw only from 0..3, which makes many repeats. Chunk sizes run from 1 to
    // 1024.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes chunk(1 + random() % 1024);
        for (auto& byte : chunk) byte = static_cast<std::uint8_t>(random() % (round % 2 ? 256 : 4));
        for (int level : {0, 3}) {
            Bytes encoded, back;
            ASSERT_EQ(encodeData(level, chunk, encoded), kSuccess);
            ASSERT_EQ(decodeData(level, encoded, back), kSuccess);
            ASSERT_EQ(back, chunk);
        }
    }
}

// With 8 as the fourth argument, eight control bytes must fail. The output already held "head",
// and a failure must not append a partial encoding after it.
TEST(EncodingLimit, TooLongFailsAndLeavesTheOutputAsItWas) {
    Bytes out = bytesOf("head");
    EXPECT_NE(encodeData(0, Bytes{0x01, 0x02, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02}, out, 8), kSuccess);
    EXPECT_EQ(out, bytesOf("head"));
}

struct BadCase {
    const char* name;
    int level;
    Bytes encoded;
};

// Each row must fail to decode. The last row is 4097 plain bytes, one more than the 4096 that the
// limit test below shows a packet may yield.
const BadCase kBadCases[] = {
    {"count at the end", 0, bytesOf("@")},
    {"count with nothing to repeat", 0, bytesOf("@%")},
    {"count below three", 0, bytesOf("@\"a")},
    {"count above ninety", 0, bytesOf("@{a")},
    {"two counts", 0, bytesOf("@%@%a")},
    {"half a byte", 0, bytesOf("`3")},
    {"second half no digit", 0, bytesOf("`3x")},
    {"no table A entry for it", 0, bytesOf("`%")},
    {"shifted CR LF", 3, bytesOf("`!")},
    {"more than a packet holds", 0, Bytes(4097, 'a')},
};

class Decode : public ::testing::TestWithParam<BadCase> {};

// Only the status is checked; what `out` holds after a failure is not.
TEST_P(Decode, RefusesBadInput) {
    Bytes out;
    EXPECT_NE(decodeData(GetParam().level, GetParam().encoded, out), kSuccess);
}

INSTANTIATE_TEST_SUITE_P(Bad, Decode, ::testing::ValuesIn(kBadCases),
                         RowName());

TEST(DecodeLimit, RepeatsUpToExactlyThePacketLimit) {
    Bytes encoded;
    for (int i = 0; i < 46; ++i) encoded.insert(encoded.end(), {'@', 'z', 'a'});  // 46 x 90 = 4140
    Bytes out;
    EXPECT_NE(decodeData(0, encoded, out), kSuccess);
    // Keeps the first 45 triples (4050 bytes) and ends with a count of 46, which reaches exactly
    // 4096 and must succeed.
    encoded.resize(45 * 3);
    encoded.insert(encoded.end(), {'@', static_cast<std::uint8_t>(46 + 32), 'a'});  // 45 x 90 + 46 = 4096
    ASSERT_EQ(decodeData(0, encoded, out), kSuccess);
    EXPECT_EQ(out.size(), 4096u);
}

}  // namespace
}  // namespace kov::test
