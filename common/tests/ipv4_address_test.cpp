/*
 * Tests the strict dotted-quad parser, the looser digits-and-dots check, and the conversion
 * between four octets and a 32-bit value whose lowest byte holds the first octet. The last test
 * checks that formatting and parsing undo each other over that value.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/ipv4_address.h"

namespace kov {
namespace {

TEST(DottedQuad, FourDecimalPartsUpTo255AndNothingElse) {
    // One input and what parsing must give for it; nullopt means the text is refused.
    struct Case {
        const char* text;
        std::optional<Ipv4Address> address;
    };
    const Case cases[] = {
        {"1.2.3.4", Ipv4Address{1, 2, 3, 4}},
        {"0.0.0.0", Ipv4Address{0, 0, 0, 0}},                // "0" alone is no leading zero
        {"255.255.255.255", Ipv4Address{255, 255, 255, 255}},
        {"10.0.0.100", Ipv4Address{10, 0, 0, 100}},
        {"01.2.3.4", std::nullopt},     // leading zero: octal to other tools
        {"1.2.3.010", std::nullopt},
        {"00.0.0.0", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"1.2.3", std::nullopt},        // three parts
        {"1.2.3.4.5", std::nullopt},    // five parts
        {"256.0.0.1", std::nullopt},    // out of range
        {"1.2.3.256", std::nullopt},
        {"99999999999.1.1.1", std::nullopt},
        {"1.2.3.4 ", std::nullopt},     // blanks anywhere
        {" 1.2.3.4", std::nullopt},
        {"1. 2.3.4", std::nullopt},
        {"", std::nullopt},
        {"1..3.4", std::nullopt},       // empty part
        {"1.2.3.", std::nullopt},
        {".1.2.3.4", std::nullopt},
        {"-1.2.3.4", std::nullopt},     // signs
        {"+1.2.3.4", std::nullopt},
        {"1.2.3.4x", std::nullopt},     // trailing text
        {"1.2.3.4:23", std::nullopt},
        {"0x1.2.3.4", std::nullopt},    // no other bases
        {"a.b.c.d", std::nullopt},
        {"host.example", std::nullopt},
    };
    // The text is printed between quotes so that a leading or trailing blank in a failing case
    // stays visible.
    for (const Case& c : cases) EXPECT_EQ(parseDottedQuad(c.text), c.address) << '"' << c.text << '"';
}

TEST(DottedQuad, DigitsAndDotsAreAnAddressNeverAName) {
    // Any text made only of digits and dots counts as an address, even when it would not parse
    // (too few parts, a leading zero, 256, one big number); the empty text does not count.
    for (const char* text : {"1.2.3.4", "1.2.3", "010.0.0.1", "256.1.1.1", "1..2", "4294967295", "."})
        EXPECT_TRUE(looksLikeAddress(text)) << text;
    for (const char* text : {"", "host", "1.2.3.4x", "a1.example", "1.2.3.4 ", "-1.2.3.4"})
        EXPECT_FALSE(looksLikeAddress(text)) << text;
}

TEST(DottedQuad, SocketOrderPutsTheFirstOctetLowest) {
    // The first octet 10 lands in the lowest byte as 0x0A and the last octet 1 in the highest,
    // giving 0x0100000A.
    EXPECT_EQ(socketOrder({10, 0, 0, 1}), 0x0100000Au);
    // 192 becomes 0xC0 in the lowest byte, then 168 as 0xA8, 1 as 0x01 and 200 as 0xC8 in the
    // highest.
    EXPECT_EQ(parseDottedQuadValue("192.168.1.200"), 0xC801A8C0u);
    // The value parser keeps the strict parser's leading-zero rule.
    EXPECT_EQ(parseDottedQuadValue("010.0.0.1"), std::nullopt);
}

TEST(DottedQuad, ShowsLowestByteFirstAndReadsBack) {
    EXPECT_EQ(formatDottedQuad(0x0100000A), "10.0.0.1");
    EXPECT_EQ(formatDottedQuad(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(formatDottedQuad(0), "0.0.0.0");
    for (std::uint32_t value : {0u, 0x0100000Au, 0x7F00A8C0u, 0xFFFFFFFFu})
        EXPECT_EQ(parseDottedQuadValue(formatDottedQuad(value)), value);
}

}  // namespace
}  // namespace kov
