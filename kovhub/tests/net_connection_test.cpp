// The frame reader and the life of a connection, over an in-memory transport.
#include "kovhub/net/connection.h"

#include <gtest/gtest.h>

#include "kovhub/net/frame_reader.h"
#include "kovhub/log/checked_allocator.h"
#include "net_fakes.h"
#include "tools/kovnetclient/frames.h"

namespace kov::net {
namespace {

using namespace testing;

// A frame whose length word says `length`: the word and the bytes it counts,
// at most 8 KiB of them (enough to show that a reader went on past its bounds).
std::vector<std::uint8_t> frameOfLength(std::uint32_t length) {
    // The frame holds between 4 and 8192 bytes, so short lengths still carry a whole length word
    // and huge lengths stay small. Each byte after the word is the low byte of its index.
    std::vector<std::uint8_t> frame(std::clamp<std::uint32_t>(length, 4, 8192));
    for (std::size_t i = 4; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i);
    // The first four bytes are overwritten with the claimed length, which may differ from the real
    // size of the frame.
    auto word = words({length});
    std::copy(word.begin(), word.end(), frame.begin());
    return frame;
}

// Request frames are accepted from 36 to 4096 bytes inclusive, as the tests using 35, 36, 4096 and
// 4097 show.
constexpr FrameBounds kRequestBounds{36, 4096};

// Seven bytes arrive per receive, so the reader must gather partial reads. The storage is at least
// 512 bytes: a 36-byte frame gets 512, while 513 and 4096 get exactly their length.
TEST(FrameReader, FramesAroundTheFirstBufferSizeArriveWhole) {
    for (std::uint32_t length : {36u, 512u, 513u, 4096u}) {
        auto sent = frameOfLength(length);
        MemoryTransport transport(sent, /*chunk=*/7);
        auto frame = readFrame(transport, kRequestBounds, hub::serverAllocator());
        ASSERT_TRUE(frame) << length;
        EXPECT_EQ(frame->storage.size(), std::max<std::size_t>(length, 512)) << length;
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), frame->bytes().begin(), frame->bytes().end())) << length;
    }
}

TEST(FrameReader, LengthWordsOutsideTheBoundsEndTheConnection) {
    for (std::uint32_t length : {0u, 3u, 4u, 35u, 4097u, 0xFFFFFFFFu}) {
        auto sent = frameOfLength(length);
        MemoryTransport transport(sent);
        EXPECT_FALSE(readFrame(transport, kRequestBounds, hub::serverAllocator())) << length;
    }
}

// Every proper prefix of a 600-byte frame, from empty up to 599 bytes, must fail.
TEST(FrameReader, PeerClosingAtAnyPointEndsTheConnection) {
    auto whole = frameOfLength(600);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        MemoryTransport transport({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
        EXPECT_FALSE(readFrame(transport, kRequestBounds, hub::serverAllocator())) << cut;
    }
}

// The client tool builds the frame, which is then padded or cut to `length` with 0x5A and given a
// matching length word. The hash bytes run upward from 0xC0, so the test can check that the first
// and last of them reach the decider.
std::vector<std::uint8_t> loginFrame(std::string_view user, std::uint32_t length = 90) {
    netclient::PasswordHash hash{};
    for (std::size_t i = 0; i < hash.size(); ++i) hash[i] = static_cast<std::uint8_t>(0xC0 + i);
    auto frame = netclient::buildLoginFrame(user, hash, 0x1111, 0x2222);
    frame.resize(length, 0x5A);
    auto word = words({length});
    std::copy(word.begin(), word.end(), frame.begin());
    return frame;
}

// A login, then one request with identifier 5.
std::vector<std::uint8_t> loginThenRequest(std::string_view user) {
    auto input = loginFrame(user);
    // A kind 2 request with identifier 5 for code 24 and modifier 0.
    auto request = requestFrame(2, 5, {24, 0, 1}, words({0, 0}));
    input.insert(input.end(), request.begin(), request.end());
    return input;
}

class Connection : public ::testing::Test {
protected:
    // The whole connection runs on this thread until the input runs out, which the transport
    // reports as the peer closing.
    void serve(std::vector<std::uint8_t> input) {
        transport = MemoryTransport(std::move(input));
        serveConnection(transport, 0x0100007F, services, limits);
    }
    // Walks the sent bytes as consecutive replies, each starting with its length word. The final
    // check fails the test if any bytes are left over.
    std::vector<netclient::Reply> replies() const {
        std::vector<netclient::Reply> all;
        std::size_t at = 0;
        while (at + 4 <= transport.sent.size()) {
            std::uint32_t length = loadWord(transport.sent.data() + at);
            auto reply = netclient::parseReply(std::span(transport.sent).subspan(at, length));
            EXPECT_TRUE(reply);
            if (!reply) break;
            all.push_back(*reply);
            at += length;
        }
        EXPECT_EQ(at, transport.sent.size());
        return all;
    }

    RecordingEvents events;
    FakeDecider decider;
    FakeOperations operations;
    ServerServices services{decider, events, operations, hub::serverAllocator(), systemResolver()};
    FrameLimits limits;
    MemoryTransport transport;
};

// The 20-byte login reply echoes the kind and identifier written into the login frame.
// beginConnection and endConnection run once each, and the exit is logged with class 1.
TEST_F(Connection, AcceptedLoginIsAnsweredThenRequestsAreServedUntilThePeerCloses) {
    serve(loginThenRequest("SMITH"));

    auto all = replies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].length, 20u);
    EXPECT_EQ(all[0].kind, 0x1111u);
    EXPECT_EQ(all[0].identifier, 0x2222u);
    EXPECT_EQ(all[0].status, kLoginAccepted);
    EXPECT_EQ(all[0].extra, 0u);
    EXPECT_EQ(all[1].identifier, 5u);
    EXPECT_EQ(transport.loginsCompleted, 1);

    EXPECT_EQ(decider.users(), std::vector<std::string>{"SMITH"});
    EXPECT_EQ(decider.hashes().at(0).front(), 0xC0);
    EXPECT_EQ(decider.hashes().at(0).back(), 0xC0 + 31);
    EXPECT_EQ(decider.peers(), std::vector<std::uint32_t>{0x0100007F});
    EXPECT_EQ(operations.begun(), 1);
    EXPECT_EQ(operations.ended(), 1);
    EXPECT_EQ(events.count("1 Thread exiting"), 1u);
}

TEST_F(Connection, UserNameIsReadOnlyInsideItsField) {
    // Nine characters and no NUL: the name stops at the end of its field.
    auto input = loginFrame("");
    // The fill covers frame bytes 49 to 57, the nine-byte user-name field.
    std::fill(input.begin() + 49, input.begin() + 58, 'N');
    serve(input);
    EXPECT_EQ(decider.users(), std::vector<std::string>{"NNNNNNNNN"});
}

// After the refusal, beginConnection is never called and the following request gets no reply.
TEST_F(Connection, RefusedLoginIsAnsweredAndNothingIsServed) {
    serve(loginThenRequest("REFUSED"));

    auto all = replies();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].status, kLoginRefused);
    EXPECT_EQ(operations.begun(), 0);
    EXPECT_TRUE(operations.calls().empty());
}

TEST_F(Connection, LoginFrameOutsideItsBoundsEndsTheConnectionUnanswered) {
    // The default length of 90 is accepted, so 89 falls just below the accepted range.
    // maxLoginFrame + 1 falls just above it. Neither frame gets a reply or reaches the decider.
    for (std::uint32_t length : {89u, limits.maxLoginFrame + 1}) {
        serve(loginFrame("SMITH", length));
        EXPECT_TRUE(transport.sent.empty()) << length;
    }
    EXPECT_TRUE(decider.users().empty());
}

// The request's length word exceeds the limit. The connection ends after the login reply, and
// endConnection still runs.
TEST_F(Connection, HugeRequestLengthEndsTheConnectionAndClosesItsChannels) {
    auto input = loginFrame("SMITH");
    auto huge = words({limits.maxRequestFrame + 1, 2, 1});
    input.insert(input.end(), huge.begin(), huge.end());
    serve(input);
    EXPECT_EQ(replies().size(), 1u);  // the login reply only
    EXPECT_EQ(operations.ended(), 1);
}

}  // namespace
}  // namespace kov::net
