/*
 * Tests decodeRequest on hand-built request frames. Some cases check which faults end the
 * connection, which get a not-served verdict, and which decode. Others check how the decoded
 * Arguments bind descriptor and inline buffers to argument words while plain words stay values.
 * Decoded buffers come from the checked server allocator.
 */
#include "kovhub/net/request_decoder.h"

#include <gtest/gtest.h>

#include "kovhub/log/checked_allocator.h"
#include "net_fakes.h"

namespace kov::net {
namespace {

using testing::requestFrame;
using testing::words;

// Appends b to the copy of a, used to follow word lists with raw bytes such as inline text.
std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame whose slot count claims more words than the frame holds.
std::vector<std::uint8_t> withSlotCount(std::vector<std::uint8_t> frame, std::uint32_t count) {
    // Overwrites only the slot count word, so the count can disagree with the slot words actually
    // present.
    auto word = words({count});
    std::copy(word.begin(), word.end(), frame.begin() + kSlotCountOffset);
    return frame;
}

// Slot words with function code 26 and modifier 0 followed by argumentCount zero argument words;
// for example, slots(20) holds 22 words.
std::vector<std::uint32_t> slots(std::size_t argumentCount) {
    std::vector<std::uint32_t> all = {26, 0};
    all.resize(2 + argumentCount, 0);
    return all;
}

// An empty descriptor list and an empty inline list, each made of just its terminating zero word.
const auto kNoLists = words({0, 0});

struct Case {
    const char* what;
    std::vector<std::uint8_t> frame;
    Decoding expected;
};

TEST(RequestDecoder, EveryListLengthAndSlotIsCheckedAgainstTheFrame) {
    FrameLimits limits;
    // The cap applies to the sum of all output sizes: 500 + 500 decodes, but 500 + 501 is refused.
    limits.maxOutputBytes = 1000;
    // Slot count faults make the frame unreadable and end the connection, while list faults, wrong
    // slots, and limits refuse only the request. At most 20 argument words and four output buffers
    // are taken, and a slot index counts the code as 1 and the modifier as 2, so argument n is
    // slot n + 2.
    const Case cases[] = {
        {"the read of the protocol's example", requestFrame(2, 7, {26, 0, 3, 0, 512, 2}, words({4, 512, 9, 0, 0})),
         Decoding::Decoded},
        {"code and modifier only", requestFrame(2, 1, {26, 0}, kNoLists), Decoding::Decoded},
        {"no slot words at all", requestFrame(2, 1, {}, kNoLists), Decoding::Decoded},
        {"twenty argument words", requestFrame(2, 1, slots(20), kNoLists), Decoding::Decoded},
        {"twenty-one argument words", requestFrame(2, 1, slots(21), kNoLists), Decoding::NotServed},
        {"slot words past the frame", withSlotCount(requestFrame(2, 1, {26, 0}, {}), 3), Decoding::EndConnection},
        {"slot count that overflows", withSlotCount(requestFrame(2, 1, {26, 0}, kNoLists), 0xFFFFFFFF),
         Decoding::EndConnection},
        {"no descriptor list end", requestFrame(2, 1, {26, 0, 0}, {}), Decoding::NotServed},
        {"descriptor cut after its size", requestFrame(2, 1, {26, 0, 0}, words({3, 16})), Decoding::NotServed},
        {"no inline list end", requestFrame(2, 1, {26, 0, 0}, words({0})), Decoding::NotServed},
        {"inline length past the frame", requestFrame(2, 1, {26, 0, 0}, words({0, 3, 100, 0})),
         Decoding::NotServed},
        {"inline length near 4 GiB", requestFrame(2, 1, {26, 0, 0}, words({0, 3, 0xFFFFFFFF, 0})),
         Decoding::NotServed},
        {"inline padding past the frame",
         concat(requestFrame(2, 1, {26, 0, 0}, words({0, 3, 3})), {'a', 'b', 'c'}), Decoding::NotServed},
        {"inline data that fills its words", requestFrame(2, 1, {26, 0, 0}, words({0, 3, 3, 0x00636261, 0})),
         Decoding::Decoded},
        {"output buffer for slot N+1", requestFrame(2, 1, {26, 0, 0}, words({4, 8, 1, 0, 0})),
         Decoding::NotServed},
        {"inline buffer for slot N+1", requestFrame(2, 1, {26, 0, 0}, words({0, 4, 0, 0})), Decoding::NotServed},
        {"buffer in place of the function code", requestFrame(2, 1, {26, 0, 0}, words({1, 8, 1, 0, 0})),
         Decoding::NotServed},
        {"buffer in place of the modifier", requestFrame(2, 1, {26, 0, 0}, words({0, 2, 0, 0})),
         Decoding::NotServed},
        {"two buffers for one word", requestFrame(2, 1, {26, 0, 0}, words({3, 8, 1, 0, 3, 0, 0})),
         Decoding::NotServed},
        {"four output buffers", requestFrame(2, 1, slots(5), words({3, 1, 0, 4, 1, 0, 5, 1, 0, 6, 1, 0, 0, 0})),
         Decoding::Decoded},
        {"five output buffers",
         requestFrame(2, 1, slots(5), words({3, 1, 0, 4, 1, 0, 5, 1, 0, 6, 1, 0, 7, 1, 0, 0, 0})),
         Decoding::NotServed},
        {"output sizes at the limit", requestFrame(2, 1, slots(2), words({3, 500, 0, 4, 500, 0, 0, 0})),
         Decoding::Decoded},
        {"output sizes above the limit", requestFrame(2, 1, slots(2), words({3, 500, 0, 4, 501, 0, 0, 0})),
         Decoding::NotServed},
        {"output size near 4 GiB", requestFrame(2, 1, slots(1), words({3, 0xFFFFFFFF, 0, 0, 0})),
         Decoding::NotServed},
    };
    // Each case decodes into a fresh DecodedRequest, and only the verdict is compared.
    for (const Case& c : cases) {
        DecodedRequest request;
        EXPECT_EQ(decodeRequest(c.frame, limits, request, hub::serverAllocator()), c.expected) << c.what;
    }
}

TEST(RequestDecoder, BindsBuffersToTheirWordsAndKeepsPlainWordsAsValues) {
    // The descriptor binds slot 4 (A2) to a 6-byte output buffer tagged 0xC1. The inline entry
    // binds slot 5 (A3) to 2 bytes, padded with zeros to one whole word, and a zero word ends each
    // list.
    auto lists = concat(words({4, 6, 0xC1, 0, 5, 2}), {'a', 'b', 0, 0});
    lists = concat(lists, words({0}));
    auto frame = requestFrame(2, 1, {5, 1, 3, 0, 0, 0x1234}, lists);
    DecodedRequest request;
    ASSERT_EQ(decodeRequest(frame, FrameLimits{}, request, hub::serverAllocator()), Decoding::Decoded);
    EXPECT_EQ(request.code, 5u);
    EXPECT_EQ(request.modifier, 1u);
    // Counts descriptor buffers only; the inline buffer of A3 is not an output.
    ASSERT_EQ(request.outputCount, 1u);
    EXPECT_EQ(request.outputs[0].clientTag, 0xC1u);
    EXPECT_EQ(request.outputs[0].size, 6u);

    const Arguments& arguments = request.arguments;
    EXPECT_EQ(arguments.word(1), 3u);
    // A1 and A4 have no buffer, so they read as the words sent: 3 and 0x1234.
    EXPECT_EQ(arguments.word(4), 0x1234u);

    std::optional<std::span<std::uint8_t>> output;
    EXPECT_EQ(arguments.outputBytes(2, output), kSuccess);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->size(), 6u);
    // The span points into the decoder's own output memory, so bytes an operation writes there
    // land in the reply's buffer.
    EXPECT_EQ(output->data(), request.outputs[0].memory.data());

    // An inline text without its NUL ends at its buffer.
    std::optional<std::string_view> text;
    EXPECT_EQ(arguments.inputText(3, text), kSuccess);
    EXPECT_EQ(text, "ab");

    // A plain non-zero word where a buffer belongs is refused; 0 means absent.
    EXPECT_EQ(arguments.inputText(1, text), kNotServed);
    EXPECT_FALSE(text);
    // A4 holds 0x1234, while A5 is 0 and so reads as absent.
    EXPECT_EQ(arguments.outputBytes(4, output), kNotServed);
    EXPECT_EQ(arguments.outputBytes(5, output), kSuccess);
    EXPECT_FALSE(output);
    // A buffer of the other direction is refused too.
    EXPECT_EQ(arguments.inputText(2, text), kNotServed);
    EXPECT_EQ(arguments.outputBytes(3, output), kNotServed);
    // Past A20 there is nothing.
    EXPECT_EQ(arguments.word(21), 0u);
    // Index 21 is past kMaxArguments, so it reads as the word 0 and its buffer is refused.
    EXPECT_EQ(arguments.outputBytes(21, output), kNotServed);
}

TEST(RequestDecoder, InlineTextStopsAtItsNul) {
    // Six inline bytes padded to two words and then the inline list's ending zero word. The NUL at
    // the third byte ends the text, leaving "AB", although the length covers "CDE" as well.
    auto frame = requestFrame(2, 1, {9, 0, 0}, concat(words({0, 3, 6}), {'A', 'B', 0, 'C', 'D', 'E', 0, 0, 0, 0, 0, 0}));
    DecodedRequest request;
    ASSERT_EQ(decodeRequest(frame, FrameLimits{}, request, hub::serverAllocator()), Decoding::Decoded);
    std::optional<std::string_view> text;
    EXPECT_EQ(request.arguments.inputText(1, text), kSuccess);
    EXPECT_EQ(text, "AB");
}

}  // namespace
}  // namespace kov::net
