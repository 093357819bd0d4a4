/*
 * Checks the byte layout of request, login and reply frames against hand-built word sequences.
 * words() turns each value into four bytes, and each test compares either a whole frame or fields
 * at fixed offsets.
 */
#include "tools/kovnetclient/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace kov::netclient {
namespace {

// Lowest byte first, so 80 becomes 0x50 0 0 0.
std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

TEST(RequestFrame, ReadOfBlockTwoIsTheEightyByteFrameOfTheProtocol) {
    Request read{kKindReplyWithCount, 7, 26, 0, {3, 0, 512, 2}, {{2, 512, 0x55}}, {}};
    // The first word, 80, is the whole frame's length: 20 words of 4 bytes.
    auto expected = words({80, 2, 7, 0, 0, 0, 0, 0, 6, 26, 0, 3, 0, 512, 2, 4, 512, 0x55, 0, 0});
    EXPECT_EQ(buildRequestFrame(read), expected);
}

TEST(RequestFrame, InlineTextsArePaddedToWholeWords) {
    Request lookup{kKindReply, 1, 5, 0, {1, 0}, {}, {{2, textBuffer("A.B")}, {1, textBuffer("")}}};
    auto frame = buildRequestFrame(lookup);
    auto expected = words({0, 1, 1, 0, 0, 0, 0, 0, 4, 5, 0, 1, 0, 0, 4, 4});
    expected.insert(expected.end(), {'A', '.', 'B', 0});
    // The empty default becomes a single NUL, padded out to one word.
    auto rest = words({3, 1, 0, 0});  // one NUL, padded to a word; then the list's end
    expected.insert(expected.end(), rest.begin(), rest.end());
    // The length word is only known once the expected bytes are complete; setting byte 0 alone is
    // enough while the frame stays under 256 bytes.
    expected[0] = static_cast<std::uint8_t>(expected.size());
    EXPECT_EQ(frame, expected);
}

TEST(LoginFrame, CarriesNameAndHashAtTheirOffsets) {
    PasswordHash hash{};
    for (std::size_t i = 0; i < hash.size(); ++i) hash[i] = static_cast<std::uint8_t>(i + 1);
    auto frame = buildLoginFrame("OPERATORX", hash, 11, 22);
    ASSERT_EQ(frame.size(), 90u);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 12), words({90, 11, 22}));
    EXPECT_EQ(std::string(frame.begin() + 49, frame.begin() + 58), std::string("OPERATOR\0", 9));
    EXPECT_TRUE(std::equal(hash.begin(), hash.end(), frame.begin() + 58));
}

TEST(Reply, BuffersAreReadWithoutTheirFiller) {
    // The length is 40 bytes: a 5-word header, the first buffer's tag and size words (tag 0xA, 3
    // bytes padded to one word), then the second buffer with tag 0xB and 0 bytes.
    auto frame = words({20 + 8 + 4 + 8 + 0, 2, 9, 0x20010030, 3, 0xA, 3, 0x00434241, 0xB, 0});
    auto reply = parseReply(frame);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->identifier, 9u);
    EXPECT_EQ(reply->status, 0x20010030u);
    EXPECT_EQ(reply->extra, 3u);
    ASSERT_EQ(reply->buffers.size(), 2u);
    EXPECT_EQ(reply->buffers[0].clientTag, 0xAu);
    EXPECT_EQ(reply->buffers[0].data, (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_TRUE(reply->buffers[1].data.empty());
}

TEST(Reply, BrokenFramesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;
    };
    const Case cases[] = {
        {"shorter than the header", words({16, 2, 9, 0})},
        {"buffer runs past the end", words({32, 2, 9, 0, 0, 1, 8, 0})},
        {"stray bytes after the buffers", words({24, 2, 9, 0, 0, 7})},
    };
    for (const Case& c : cases) EXPECT_FALSE(parseReply(c.frame)) << c.what;
}

}  // namespace
}  // namespace kov::netclient
