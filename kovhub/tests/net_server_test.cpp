// The server over real sockets on 127.0.0.1, each test with a server of its own.
#include "kovhub/net/server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <thread>

#include "kovhub/log/checked_allocator.h"
#include "net_fakes.h"
#include "tools/kovnetclient/net_client.h"

namespace kov::net {
namespace {

using netclient::NetClient;
using netclient::Reply;
using namespace testing;

// Bounds every wait, so that a fault shows as a failure instead of a hang.
constexpr std::chrono::seconds kPatience{10};

Status fakeOperation(FunctionCode code, const Arguments& arguments, std::uint32_t* extra) {
    // Faults that an operation may meet: memory exhausted, a broken invariant.
    if (code == FunctionCode::Delete) throw std::bad_alloc();
    if (code == FunctionCode::Rename) throw std::logic_error("broken invariant");
    if (code != FunctionCode::BlockRead) return kSuccess;
    // The file holds A4 bytes: the read finds at most that many.
    std::optional<std::span<std::uint8_t>> buffer;
    if (Status status = arguments.outputBytes(2, buffer); status != kSuccess) return status;
    std::uint32_t count = std::min(arguments.word(3), arguments.word(4));
    std::memset(buffer->data(), 0x3C, count);
    if (extra) *extra = count;
    return kSuccess;
}

class Server : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start({"127.0.0.1", 0}, &error)) << error;
        ASSERT_NE(server.port(), 0);
    }

    // A connected client whose login got `expected`.
    std::unique_ptr<NetClient> connect(std::string_view user = "SMITH", Status expected = kLoginAccepted) {
        auto client = std::make_unique<NetClient>();
        EXPECT_EQ(client->connect("127.0.0.1", server.port()), 0);
        client->setReceiveTimeout(kPatience);
        auto reply = client->login(user, {});
        EXPECT_TRUE(reply);
        if (reply) {
            EXPECT_EQ(reply->status, expected);
            EXPECT_EQ(reply->extra, 0u);
        }
        return client;
    }

    // The connection answers a request: it is still being served.
    static void expectServing(NetClient& client, std::uint32_t identifier) {
        auto reply = client.call({2, identifier, 24, 0, {1}, {}, {}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->identifier, identifier);
        EXPECT_EQ(reply->status, kSuccess);
    }

    void expectIdle() { EXPECT_TRUE(server.waitForActiveConnections(0, kPatience)); }

    RecordingEvents events;
    FakeDecider decider;
    FakeOperations operations{fakeOperation};
    net::Server server{{decider, events, operations, hub::serverAllocator(), systemResolver()}};
};

TEST_F(Server, LoginThenKindsWithoutReplyThenAnsweredRequest) {
    auto client = connect();
    ASSERT_TRUE(client->sendBytes(requestFrame(0, 1, {24, 0}, words({0, 0}))));
    ASSERT_TRUE(client->sendBytes(requestFrame(7, 2, {24, 0}, words({0, 0}))));
    auto reply = client->call({2, 3, 24, 0x5, {}, {}, {}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->identifier, 3u);
    EXPECT_EQ(reply->kind, 2u);

    auto calls = operations.calls();
    ASSERT_EQ(calls.size(), 1u);  // kinds 0 and 7 reached nothing
    EXPECT_EQ(calls[0].modifier, 0x5u);
    EXPECT_EQ(calls[0].words, (std::array<std::uint32_t, kMaxArguments>{}));
    EXPECT_EQ(decider.peers(), std::vector<std::uint32_t>{0x0100007F});
    EXPECT_EQ(server.activeConnections(), 1);
}

TEST_F(Server, RefusedLoginsEndTheirConnections) {
    for (int i = 0; i < 3; ++i) {
        auto client = connect("REFUSED", kLoginRefused);
        EXPECT_TRUE(client->serverClosed());
    }
    expectIdle();
    EXPECT_EQ(operations.begun(), 0);
}

TEST_F(Server, FramesOf512And513BytesAreReadWhole) {
    auto client = connect();
    for (std::size_t length : {512u, 513u}) {
        // Bytes after the lists are not examined.
        auto frame = requestFrame(2, static_cast<std::uint32_t>(length), {24, 0}, words({0, 0}));
        frame.resize(length, 0xEE);
        frame[0] = static_cast<std::uint8_t>(length);
        frame[1] = static_cast<std::uint8_t>(length >> 8);
        ASSERT_TRUE(client->sendBytes(frame));
        auto reply = client->readReply();
        ASSERT_TRUE(reply) << length;
        EXPECT_EQ(reply->identifier, length);
    }
    expectServing(*client, 99);
}

TEST_F(Server, ReadOf100BytesInto512ByteBuffer) {
    auto client = connect();
    auto reply = client->call({2, 7, 26, 0, {3, 0, 512, 100}, {{2, 512, 0xB0}}, {}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->length, 20u + 8 + 100);
    EXPECT_EQ(reply->extra, 100u);
    ASSERT_EQ(reply->buffers.size(), 1u);
    EXPECT_EQ(reply->buffers[0].clientTag, 0xB0u);
    EXPECT_EQ(reply->buffers[0].data, std::vector<std::uint8_t>(100, 0x3C));
}

TEST_F(Server, RepliesAroundTheGatherLimitArriveWhole) {
    auto client = connect();
    for (std::uint32_t size : {8192u - 28, 8196u - 28, 100000u}) {
        auto reply = client->call({2, size, 28, 0, {3, 0}, {{2, size, 1}}, {}});
        ASSERT_TRUE(reply) << size;
        EXPECT_EQ(reply->length, 28 + size);
        ASSERT_EQ(reply->buffers.size(), 1u);
        EXPECT_EQ(reply->buffers[0].data, std::vector<std::uint8_t>(size, 0)) << size;
    }
}

struct FaultCase {
    const char* what;
    std::vector<std::uint8_t> frame;
    bool endsConnection;
};

TEST_F(Server, FaultyFramesAreRefusedOrEndTheConnection) {
    const FaultCase cases[] = {
        {"length word below the header", words({8, 2, 1}), true},
        {"length word below 4", words({3}), true},
        {"length word above the limit", words({kDefaultMaxData + kFrameHeaderAllowance + 1, 2, 1}), true},
        {"slot words past the frame", words({40, 2, 1, 0, 0, 0, 0, 0, 6, 24}), true},
        {"buffer for slot N+1", requestFrame(2, 1, {24, 0, 1}, words({4, 16, 0, 0, 0})), false},
        {"descriptor list past the frame", requestFrame(2, 1, {24, 0, 1}, words({3, 16})), false},
        {"inline list past the frame", requestFrame(2, 1, {24, 0, 0}, words({0, 3, 64, 0})), false},
        {"five output buffers",
         requestFrame(2, 1, {24, 0, 0, 0, 0, 0, 0}, words({3, 1, 0, 4, 1, 0, 5, 1, 0, 6, 1, 0, 7, 1, 0, 0, 0})),
         false},
        {"twenty-one argument words", requestFrame(2, 1, {24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, words({0, 0})), false},
        {"output buffers above the limit", requestFrame(2, 1, {24, 0, 0, 0}, words({3, kDefaultMaxData, 0, 4, 1, 0, 0, 0})),
         false},
    };
    for (const FaultCase& c : cases) {
        auto client = connect();
        ASSERT_TRUE(client->sendBytes(c.frame)) << c.what;
        if (c.endsConnection) {
            EXPECT_TRUE(client->serverClosed()) << c.what;
            continue;
        }
        auto reply = client->readReply();
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, kNotServed) << c.what;
        EXPECT_EQ(reply->length, 20u) << c.what;
        expectServing(*client, 2);
    }
    expectIdle();
    EXPECT_EQ(operations.calls().size(), 6u);  // only the probes after the refused requests
    EXPECT_EQ(operations.ended(), operations.begun());
}

TEST_F(Server, PeerDisconnectingMidFrameEndsItsConnection) {
    auto client = connect();
    auto frame = requestFrame(2, 1, {24, 0, 1}, words({0, 0}));
    ASSERT_TRUE(client->sendBytes(std::span(frame).first(10)));
    client->close();
    expectIdle();
    EXPECT_EQ(operations.ended(), 1);
    EXPECT_TRUE(operations.calls().empty());
}

// A fault while serving one connection ends that connection with an event;
// the server and the other connections go on.
TEST_F(Server, FaultEndsOnlyItsOwnConnection) {
    auto bystander = connect();
    for (std::uint32_t code : {9u, 10u}) {
        auto client = connect();
        ASSERT_TRUE(client->sendBytes(requestFrame(2, 1, {code, 0}, words({0, 0}))));
        EXPECT_TRUE(client->serverClosed()) << code;
    }
    expectServing(*bystander, 3);
    EXPECT_EQ(events.count("0 Connection ended by a fault: std::bad_alloc"), 1u);
    EXPECT_EQ(events.count("0 Connection ended by a fault: broken invariant"), 1u);
    EXPECT_TRUE(server.waitForActiveConnections(1, kPatience));
    EXPECT_EQ(operations.ended(), 2);  // the channels of each ended connection were closed
}

TEST_F(Server, StopEndsOpenConnectionsInOrder) {
    std::vector<std::unique_ptr<NetClient>> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(connect());
    ASSERT_TRUE(server.waitForActiveConnections(3, kPatience));
    server.stop();
    EXPECT_EQ(server.activeConnections(), 0);
    EXPECT_EQ(operations.ended(), 3);
    for (auto& client : clients) EXPECT_TRUE(client->serverClosed());
    NetClient late;
    EXPECT_NE(late.connect("127.0.0.1", server.port()), 0);
    EXPECT_EQ(events.count("1 Thread exiting"), 3u);
}

// A server with small limits, for the tests of what is past them.
class LimitedServer : public Server {
protected:
    void SetUp() override {
        ListenerOptions options{"127.0.0.1", 0};
        options.loginTimeLimit = std::chrono::milliseconds(300);
        options.maxConnections = 2;
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
    }
    std::unique_ptr<NetClient> silent() {
        auto client = std::make_unique<NetClient>();
        EXPECT_EQ(client->connect("127.0.0.1", server.port()), 0);
        client->setReceiveTimeout(kPatience);
        return client;
    }
};

// A socket that sends no login frame, or sends it a byte at a time too
// slowly, is closed once the login time limit has passed.
TEST_F(LimitedServer, LoginMustArriveInTime) {
    auto quiet = silent();
    EXPECT_TRUE(quiet->serverClosed());
    auto slow = silent();
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t byte = i == 0 ? kLoginFrameMinimum : 0;  // a login frame's length word, then its bytes
        if (!slow->sendBytes({&byte, 1})) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_TRUE(slow->serverClosed());
    expectIdle();
    EXPECT_EQ(events.count("1 Connection closed: no login in time"), 2u);
    auto inTime = connect();  // a login in time is served as ever
    expectServing(*inTime, 5);
}

// The connection past the cap is closed at once; once one ends, the next is served.
TEST_F(LimitedServer, ConnectionsPastTheCapAreClosedAtOnce) {
    auto first = connect();
    auto second = silent();
    ASSERT_TRUE(server.waitForActiveConnections(2, kPatience));
    auto third = silent();
    EXPECT_TRUE(third->serverClosed());
    EXPECT_EQ(events.count("1 Connection refused: 2 connections already"), 1u);
    expectServing(*first, 1);
    first.reset();
    ASSERT_TRUE(server.waitForActiveConnections(1, kPatience));
    auto fourth = connect();
    expectServing(*fourth, 2);
}

// A server with a reply budget of 20 MiB, replies of 16 and 8 MiB, and a way
// to see that the server holds a reply's memory.
class BudgetedServer : public Server {
protected:
    static constexpr std::uint32_t kLarge = 16u * 1024 * 1024, kMedium = 8u * 1024 * 1024;
    // Building a reply of 16 MiB may take seconds on a loaded machine.
    static constexpr std::chrono::seconds kReplyPatience{60};

    void SetUp() override {}
    void start(std::chrono::milliseconds stalledReaderLimit) {
        ListenerOptions options{"127.0.0.1", 0};
        options.replyMemoryBudget = 20u * 1024 * 1024;
        options.stalledReaderLimit = stalledReaderLimit;
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
    }
    // Asks for a reply of kLarge bytes that it will not read. Its receive
    // buffer is kept small: a system that lets buffers grow to tens of
    // megabytes would otherwise take the whole reply, and nothing stalls.
    static void askForLargeReply(NetClient& client) {
        client.setReceiveBuffer(64 * 1024);
        ASSERT_TRUE(client.sendBytes(requestFrame(2, 1, {28, 0, 3, 0}, words({4, kLarge, 1, 0, 0}))));
    }
    // The server takes the budget for a reply before it allocates the reply:
    // once the memory is held, so is the budget. (Nothing else the server
    // holds comes near kLarge; what it holds beside, event lines and frames,
    // comes and goes.)
    static bool waitUntilReplyHeld() {
        const auto giveUp = std::chrono::steady_clock::now() + kReplyPatience;
        while (hub::serverAllocator().bytesInUse() < kLarge) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// A node that asks for a large reply and never reads it holds that reply's
// memory, within the server's budget: others are refused what would pass it
// and go on, and get it once that node is gone. (No stalled-reader limit
// passes during the test, however slowly it runs.)
TEST_F(BudgetedServer, StalledReadersHoldNoMoreThanTheBudget) {
    start(std::chrono::minutes(10));
    auto stalled = connect();
    auto other = connect();
    askForLargeReply(*stalled);
    ASSERT_TRUE(waitUntilReplyHeld());

    auto refused = other->call({2, 10, 28, 0, {3, 0}, {{2, kMedium, 1}}, {}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, kNotServed);
    stalled->close();
    EXPECT_TRUE(server.waitForActiveConnections(1, kReplyPatience));
    auto reply = other->call({2, 11, 28, 0, {3, 0}, {{2, kMedium, 1}}, {}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, kSuccess);
    expectServing(*other, 12);
}

// A node that takes no byte of its reply for the stalled-reader limit is
// ended, and the reply's memory given back.
TEST_F(BudgetedServer, AReaderStalledPastTheLimitIsEnded) {
    start(std::chrono::milliseconds(300));
    auto stalled = connect();
    askForLargeReply(*stalled);
    EXPECT_TRUE(server.waitForActiveConnections(0, kReplyPatience));
    EXPECT_LT(hub::serverAllocator().bytesInUse(), kLarge);
    EXPECT_TRUE(stalled->serverClosed());
}

// Guessing passwords from one address: a few failures are free, then that
// address waits longer after every failure, up to a cap; the delay is
// logged once; other addresses and a success are not held back.
TEST(LoginThrottle, DelaysGrowPerAddressUpToTheCap) {
    LoginThrottle throttle;
    auto now = LoginThrottle::Clock::now();
    const std::uint32_t guesser = 0x0A00000A, other = 0x0B00000A;
    std::vector<long> delays;
    int logged = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        delays.push_back(static_cast<long>(throttle.delayFor(guesser, now).count()));
        logged += throttle.failed(guesser, now) ? 1 : 0;
        now += std::chrono::seconds(1);
    }
    EXPECT_EQ(delays, (std::vector<long>{0, 0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(throttle.delayFor(other, now).count(), 0);
    EXPECT_EQ(throttle.delayFor(guesser, now + LoginThrottle::kForgetAfter + std::chrono::seconds(1)).count(), 0);
    for (int attempt = 0; attempt < 5; ++attempt) throttle.failed(other, now);
    throttle.succeeded(other);
    EXPECT_EQ(throttle.delayFor(other, now).count(), 0);
}

// Over the wire: after the free failures, a refused node's next login is
// answered only after its delay, which the server logs once.
TEST_F(Server, RefusedLoginsFromOneAddressAreSlowedDown) {
    for (int i = 0; i < LoginThrottle::kFreeFailures + 1; ++i) connect("REFUSED", kLoginRefused);
    EXPECT_EQ(events.count("0 Logins from 127.0.0.1 are delayed after 4 failures"), 1u);
    const auto start = std::chrono::steady_clock::now();
    connect("REFUSED", kLoginRefused);
    EXPECT_GE(std::chrono::steady_clock::now() - start, LoginThrottle::kFirstDelay);
    EXPECT_EQ(events.count("0 Logins from 127.0.0.1 are delayed after 4 failures"), 1u);
}

// The descriptor of this process's socket that listens on `port`, or -1.
int listenerOn(std::uint16_t port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::stoi(entry.path().filename().string());
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening == 1 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET &&
            ntohs(local.sin_port) == port)
            return fd;
    }
    return -1;
}

// Many nodes connecting at once must all find room in the listen queue: a
// handshake that overflows it is only tried again by the node after
// seconds. The queue is as long as the system lets any listener have
// (a listening socket reports its queue's length in TCP_INFO).
TEST_F(Server, ListenQueueIsAsLongAsTheSystemAllows) {
    unsigned systemMaximum = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> systemMaximum;
    if (systemMaximum == 0) GTEST_SKIP() << "the system's largest listen queue is not known";
    int listener = listenerOn(server.port());
    ASSERT_GE(listener, 0);
    tcp_info info{};
    socklen_t size = sizeof info;
    ASSERT_EQ(::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &size), 0);
    EXPECT_EQ(info.tcpi_sacked, std::min(systemMaximum, 65535u));  // a listener's largest queue
}

TEST(ServerStart, TakenPortFails) {
    RecordingEvents events;
    FakeDecider decider;
    FakeOperations operations;
    net::Server first{{decider, events, operations, hub::serverAllocator(), systemResolver()}};
    std::string error;
    ASSERT_TRUE(first.start({"127.0.0.1", 0}, &error)) << error;

    net::Server second{{decider, events, operations, hub::serverAllocator(), systemResolver()}};
    EXPECT_FALSE(second.start({"127.0.0.1", first.port()}, &error));
    EXPECT_NE(error.find("bind"), std::string::npos) << error;
}

}  // namespace
}  // namespace kov::net
