/*
 * Tests dispatchFrame. It takes one request frame, decodes the function code, the modifier and the
 * argument words from its slot words, and calls Operations::perform on FakeOperations. It then
 * sends a reply whose shape depends on the request kind and on how many bytes each output buffer
 * holds. Each dispatch wraps the fixture's transport, services, state and limits in a new
 * ConnectionContext. The sent bytes are read back with the client tool's parseReply. The return
 * value tells the caller whether to keep serving or to end the connection, and ReadingDispatcher
 * installs an operation that fills its output buffer.
 */
#include "kovhub/net/dispatcher.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kovhub/log/checked_allocator.h"
#include "net_fakes.h"
#include "tools/kovnetclient/frames.h"

namespace kov::net {
namespace {

using namespace testing;

// A read that fills its buffer (A2) with up to `count` bytes 0xAB and claims
// `count` (a faulty operation may claim more than its buffer holds).
Status readCount(std::uint32_t count, const Arguments& arguments, std::uint32_t* extra) {
    // A failing status from outputBytes is passed back unchanged. Only min(count, buffer size)
    // bytes are filled, while extra, when present, receives the full count.
    std::optional<std::span<std::uint8_t>> buffer;
    if (Status status = arguments.outputBytes(2, buffer); status != kSuccess) return status;
    std::memset(buffer->data(), 0xAB, std::min<std::size_t>(count, buffer->size()));
    if (extra) *extra = count;
    return kSuccess;
}

class Dispatcher : public ::testing::Test {
protected:
    explicit Dispatcher(FakeOperations::Behaviour behaviour = {}) : operations(std::move(behaviour)) {}

    // The context is rebuilt on each call around the same state, so state persists across
    // dispatches within a test.
    Next dispatch(const std::vector<std::uint8_t>& frame) {
        ConnectionContext context{transport, services, state, limits};
        return dispatchFrame(context, frame);
    }
    // The whole sent buffer is parsed as a single reply. On failure a default Reply is returned so
    // the remaining checks still run.
    netclient::Reply reply() const {
        auto parsed = netclient::parseReply(transport.sent);
        EXPECT_TRUE(parsed) << "the reply does not read back";
        return parsed.value_or(netclient::Reply{});
    }

    RecordingEvents events;
    FakeDecider decider;
    FakeOperations operations;
    ServerServices services{decider, events, operations, hub::serverAllocator(), systemResolver()};
    ConnectionState state;
    FrameLimits limits;
    MemoryTransport transport;
};

class ReadingDispatcher : public Dispatcher {
protected:
    ReadingDispatcher()
        : Dispatcher([](FunctionCode code, const Arguments& arguments, std::uint32_t* extra) {
              // A3 asks for the size, A4 says how many bytes the read finds.
              if (code != FunctionCode::BlockRead && code != FunctionCode::ByteRead) return kSuccess;
              // With word 3 = 512 and word 4 = 100, the read reports 100 bytes.
              return readCount(std::min(arguments.word(3), arguments.word(4)), arguments, extra);
          }) {}
};

// Kinds 0 and 7 get no reply and no operation call, yet dispatch still returns Serve.
TEST_F(Dispatcher, KindsWithoutReplyDoNothing) {
    for (std::uint32_t kind : {0u, 7u}) {
        EXPECT_EQ(dispatch(requestFrame(kind, 1, {26, 0}, words({0, 0}))), Next::Serve);
    }
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_TRUE(operations.calls().empty());
}

// With only the code and the modifier in the slots, every argument word is zero. Kind 2 hands
// perform a place for an extra result, while kind 1 passes null.
TEST_F(Dispatcher, TwoWordsOnlyGiveTwentyZeroArguments) {
    ASSERT_EQ(dispatch(requestFrame(2, 5, {24, 0x11}, words({0, 0}))), Next::Serve);
    ASSERT_EQ(dispatch(requestFrame(1, 6, {24, 0x11}, words({0, 0}))), Next::Serve);
    auto calls = operations.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, FunctionCode::CloseSearch);
    EXPECT_EQ(calls[0].modifier, 0x11u);
    EXPECT_EQ(calls[0].words, (std::array<std::uint32_t, kMaxArguments>{}));
    EXPECT_TRUE(calls[0].hadExtra);
    EXPECT_FALSE(calls[1].hadExtra);  // kind 1 has no place for an extra result
}

// Code 99 is answered with a bare 20-byte kNotServed reply for both kinds. An event line is logged
// only for kind 1, so the second dispatch adds no line.
TEST_F(Dispatcher, UnservedCodeIsAnsweredAndLoggedForKindOneOnly) {
    ASSERT_EQ(dispatch(requestFrame(1, 9, {99, 0}, words({0, 0}))), Next::Serve);
    auto answer = reply();
    EXPECT_EQ(answer.length, 20u);
    EXPECT_EQ(answer.kind, 1u);
    EXPECT_EQ(answer.identifier, 9u);
    EXPECT_EQ(answer.status, kNotServed);
    EXPECT_TRUE(operations.calls().empty());
    EXPECT_EQ(events.lines(), std::vector<std::string>{"0 Status 30010015"});

    transport.sent.clear();
    ASSERT_EQ(dispatch(requestFrame(2, 10, {99, 0}, words({0, 0}))), Next::Serve);
    EXPECT_EQ(reply().status, kNotServed);
    EXPECT_EQ(events.lines().size(), 1u);
}

TEST_F(Dispatcher, BufferForSlotBeyondTheCountIsRefusedWithoutBuffers) {
    // The descriptor's first word is 5, while the other tests use 4. The request is answered
    // kNotServed without buffers and perform never runs.
    ASSERT_EQ(dispatch(requestFrame(2, 3, {26, 0, 3, 0}, words({5, 512, 1, 0, 0}))), Next::Serve);
    auto answer = reply();
    EXPECT_EQ(answer.status, kNotServed);
    EXPECT_EQ(answer.length, 20u);
    EXPECT_TRUE(operations.calls().empty());
}

TEST_F(Dispatcher, FrameShorterThanItsSlotWordsEndsTheConnection) {
    auto frame = requestFrame(2, 3, {26, 0}, {});
    // The slot count is raised to 3 while the frame carries only two slot words. The frame is then
    // too short, so nothing is sent and the connection ends.
    frame[kSlotCountOffset] = 3;
    EXPECT_EQ(dispatch(frame), Next::EndConnection);
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ReadingDispatcher, ReadReturnsOnlyTheBytesRead) {
    // Read of 512 bytes that finds 100: the protocol's example with a short file.
    ASSERT_EQ(dispatch(requestFrame(2, 7, {26, 0, 3, 0, 512, 100}, words({4, 512, 0x77, 0, 0}))), Next::Serve);
    // The reply is a 20-byte header, an 8-byte buffer header and the 100 bytes read, 128 in all,
    // instead of the 512 asked for. The descriptor's tag 0x77 is echoed back.
    ASSERT_EQ(transport.sent.size(), 20u + 8 + 100);
    auto answer = reply();
    EXPECT_EQ(answer.length, 128u);
    EXPECT_EQ(answer.extra, 100u);
    ASSERT_EQ(answer.buffers.size(), 1u);
    EXPECT_EQ(answer.buffers[0].clientTag, 0x77u);
    EXPECT_EQ(answer.buffers[0].data, std::vector<std::uint8_t>(100, 0xAB));
}

TEST_F(ReadingDispatcher, ReadSentAsKindOneStillReturnsItsBytes) {
    // Kind 1 has no extra result, so extra reads 0. The 7 bytes read still come back, padded with
    // one zero byte to 8, giving 20 + 8 + 8 = 36.
    ASSERT_EQ(dispatch(requestFrame(1, 7, {67, 0, 3, 0, 10, 7}, words({4, 10, 0, 0, 0}))), Next::Serve);
    auto answer = reply();
    EXPECT_EQ(answer.extra, 0u);
    ASSERT_EQ(answer.buffers.size(), 1u);
    EXPECT_EQ(answer.buffers[0].data.size(), 7u);
    EXPECT_EQ(transport.sent.size(), 20u + 8 + 8);  // padded to a word with zero filler
    EXPECT_EQ(transport.sent.back(), 0);
}

TEST_F(ReadingDispatcher, ReadCountBeyondItsBufferIsCapped) {
    // The operation claims 16 bytes into an 8-byte buffer, and the reply carries only 8.
    ASSERT_EQ(dispatch(requestFrame(2, 7, {26, 0, 3, 0, 16, 16}, words({4, 8, 0, 0, 0}))), Next::Serve);
    auto answer = reply();
    ASSERT_EQ(answer.buffers.size(), 1u);
    EXPECT_EQ(answer.buffers[0].data.size(), 8u);
}

struct SendCase {
    const char* what;
    std::uint32_t bufferSize;
    std::vector<std::size_t> sendSizes;
};

// A reply of at most 8192 bytes goes out in one send. A larger one is sent piece by piece: the
// 20-byte header, the 8-byte buffer header, then the data in calls of at most 8192 bytes. For
// example, 20000 bytes of data go out as 8192 + 8192 + 3616.
TEST_F(ReadingDispatcher, RepliesAreGatheredUpTo8192BytesAndCutInto8192ByteCalls) {
    const SendCase cases[] = {
        {"exactly 8192 bytes: one gathered send", 8192 - 28, {8192}},
        {"8196 bytes: piece by piece", 8196 - 28, {20, 8, 8168}},
        {"a piece above 8192 bytes is cut", 20000, {20, 8, 8192, 8192, 3616}},
    };
    for (const SendCase& c : cases) {
        // A fresh transport makes sendSizes and sent cover only this case.
        transport = MemoryTransport();
        // Code 28 (a write) leaves the buffer at its full size.
        ASSERT_EQ(dispatch(requestFrame(2, 1, {28, 0, 3, 0}, words({4, c.bufferSize, 0, 0, 0}))), Next::Serve);
        EXPECT_EQ(transport.sendSizes, c.sendSizes) << c.what;
        EXPECT_EQ(reply().buffers.at(0).data.size(), c.bufferSize) << c.what;
    }
}

// The second send, the buffer header, comes up one byte short. The data is then never attempted
// and the connection ends.
TEST_F(Dispatcher, ShortSendDropsTheRestAndEndsTheConnection) {
    transport.shortCall = 2;
    EXPECT_EQ(dispatch(requestFrame(2, 1, {28, 0, 3, 0}, words({4, 9000, 0, 0, 0}))), Next::EndConnection);
    EXPECT_EQ(transport.sendSizes, (std::vector<std::size_t>{20, 8}));
}

}  // namespace
}  // namespace kov::net
