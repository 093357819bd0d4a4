// 200 nodes at once against one server in this process, each with a few
// hundred requests, some of them ending the way a crashed node or a pulled
// cable does. Afterwards the server must be as it was before the load: it
// answers, it counts no connection, it holds no descriptor and no block of
// memory that it did not hold before.
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <thread>

#include "common/file_status.h"
#include "kovhub/log/checked_allocator.h"
#include "kovhub/protocol/wire.h"
#include "kovhub/tests/e2e_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;
using netclient::Request;

constexpr int kNodes = 200;
constexpr int kRounds = 20;  // 13 requests each
// Every node connects and logs in at the same moment: the listener's queue
// must hold them all, or a node whose handshake overflowed it waits for a
// retransmission far beyond any patience.
constexpr std::ptrdiff_t kLoginsAtOnce = kNodes;
constexpr std::uint32_t kContentSize = 64;
constexpr std::uint32_t kSeekTo = 16;
constexpr std::uint32_t kBigFileSize = 256 * 1024;
// Bounds every wait of the load, long enough that 400 threads on a machine
// busy with other tests still finish well within it: the test checks what
// the server does, not how fast.
constexpr auto kLoadPatience = kPatience * 6;
// The files of the search every round makes, in the order a search gives them.
constexpr const char* kCommonFiles[] = {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"};
constexpr std::size_t kEntriesPerRound = 3;

// How a node leaves the server: in order, or in the middle of its work
// with a file open and held without sharing.
enum class Ending {
    Orderly,
    MidFrame,  // half a write frame, then its socket is closed
    MidReply,  // a 256 KiB read asked for, its socket closed before the reply is read
    Reset,     // its socket closed with a linger time of 0: a reset, no orderly end
};

Ending endingOf(int node) {
    switch (node % 8) {
    case 1: return Ending::MidFrame;
    case 3: return Ending::MidReply;
    case 5: return Ending::Reset;
    default: return Ending::Orderly;
    }
}

std::string fileOf(int node) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\N%03d.DAT", node);
    return name;
}

// What a node writes in a round: different for every node and round.
std::vector<std::uint8_t> contentOf(int node, int round) {
    std::vector<std::uint8_t> bytes(kContentSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(node * 7 + round * 13 + i);
    return bytes;
}

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// 200 nodes and their 200 connection threads need more descriptors than
// some default limits give.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The first few faults the nodes met, and how many there were.
class Faults {
public:
    void add(int node, std::string what) {
        std::lock_guard lock(mutex_);
        if (++count_ <= 10) first_ += "node " + std::to_string(node) + ": " + what + "\n";
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    std::string first() const {
        std::lock_guard lock(mutex_);
        return first_;
    }

private:
    mutable std::mutex mutex_;
    int count_ = 0;
    std::string first_;
};

// Lets every node log in, then holds them until all 200 are connected at
// once, so that the server really serves them side by side.
class StartLine {
public:
    void arrive() {
        std::lock_guard lock(mutex_);
        ++arrived_;
        changed_.notify_all();
    }
    bool waitForAll(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLoadPatience, [&] { return arrived_ == count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void waitUntilOpen() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kLoadPatience, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

// A node's connection on a socket of its own, so that it can also end
// without an orderly close.
class LoadNode {
public:
    bool connect(std::uint16_t port) {
        socket_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket_) return false;
        timeval patience{kLoadPatience.count(), 0};
        ::setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ::setsockopt(socket_.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) return false;
        if (!send(netclient::buildLoginFrame("NODE", {}))) return false;
        std::optional<Reply> login = receive();
        return login && login->status == kLoginAccepted;
    }

    bool send(std::span<const std::uint8_t> bytes) { return writeFull(socket_.get(), bytes.data(), bytes.size()); }

    std::optional<Reply> receive() {
        std::uint8_t lengthWord[4];
        if (readFull(socket_.get(), lengthWord, sizeof lengthWord) != sizeof lengthWord) return std::nullopt;
        const std::uint32_t length = net::loadWord(lengthWord);
        if (length < netclient::kReplyHeaderSize || length > kBigFileSize * 2) return std::nullopt;
        std::vector<std::uint8_t> frame(length);
        std::memcpy(frame.data(), lengthWord, sizeof lengthWord);
        const long rest = static_cast<long>(length - sizeof lengthWord);
        if (readFull(socket_.get(), frame.data() + sizeof lengthWord, static_cast<std::size_t>(rest)) != rest)
            return std::nullopt;
        return netclient::parseReply(frame);
    }

    void close() { socket_.reset(); }

    // A linger time of 0 makes close send a reset instead of the orderly end.
    void reset() {
        linger abort{1, 0};
        ::setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        socket_.reset();
    }

private:
    UniqueFd socket_;
};

// One node's work: rounds of create, write, close, open, seek, read, file
// information and a directory search, every answer checked, the first
// wrong answer ending its work.
class NodeWork {
public:
    NodeWork(int node, LoadNode& connection, Faults& faults) : node_(node), connection_(connection), faults_(faults) {}

    bool round(int number) {
        const std::string name = fileOf(node_);
        const std::vector<std::uint8_t> content = contentOf(node_, number);
        Reply reply;
        if (!step("create", reply, code::kCreate, 0, {1, 0}, {}, {text(2, name)})) return false;
        if (!step("write", reply, code::kByteWrite, 0, {1, 0, kContentSize, 0}, {}, {{2, content}}) ||
            !check(reply.extra == kContentSize, "write count"))
            return false;
        if (!step("close", reply, code::kClose, 0, {1, 0})) return false;
        if (!step("lookup", reply, code::kLookup, 0x01, {2, 0, 0, 0}, {{4, 4, 1}}, {text(2, name)}) ||
            !check(wordOf(reply, 0) == kContentSize, "length at lookup"))
            return false;
        if (!step("seek", reply, code::kSeek, 0, {2, kSeekTo, 0, 0}, {{4, 4, 2}}) ||
            !check(wordOf(reply, 0) == kSeekTo, "position after seek"))
            return false;
        // A read that goes on from where the seek left the channel.
        if (!step("read", reply, code::kByteRead, 0x02, {2, 0, kContentSize, 0}, {{2, kContentSize, 3}}) ||
            !check(reply.extra == kContentSize - kSeekTo &&
                       reply.buffers.at(0).data == std::vector(content.begin() + kSeekTo, content.end()),
                   "data read back"))
            return false;
        if (!step("information", reply, code::kInformation, 0, {0, 0, 0, 64, 0}, {{3, 64, 4}}, {text(1, name)}))
            return false;
        if (!search(static_cast<std::uint32_t>(number) % 20)) return false;
        return step("close", reply, code::kClose, 0, {2, 0});
    }

    // Leaves the server; abruptly with its file created and held on channel 1.
    void end(Ending ending) {
        if (ending == Ending::Orderly) return connection_.close();
        Reply reply;
        if (!step("create", reply, code::kCreate, 0, {1, 0}, {}, {text(2, fileOf(node_))})) return;
        if (ending == Ending::MidFrame) {
            const std::vector<std::uint8_t> frame = netclient::buildRequestFrame(
                {netclient::kKindReplyWithCount, ++identifier_, code::kBlockWrite, 0, {1, 0, 512, 0}, {},
                 {{2, std::vector<std::uint8_t>(512, 'w')}}});
            connection_.send(std::span(frame).first(frame.size() / 2));
            connection_.close();
        } else if (ending == Ending::MidReply) {
            if (!step("lookup", reply, code::kLookup, 0x01, {2, 0}, {}, {text(2, "C:\\COMMON\\BIG.DAT")})) return;
            connection_.send(netclient::buildRequestFrame({netclient::kKindReplyWithCount, ++identifier_,
                                                           code::kBlockRead, 0, {2, 0, kBigFileSize, 0},
                                                           {{2, kBigFileSize, 5}}, {}}));
            connection_.close();
        } else {
            connection_.reset();
        }
    }

private:
    bool search(std::uint32_t context) {
        Reply reply;
        if (!step("open search", reply, code::kOpenSearch, 0, {0, 0, context}, {},
                  {text(1, "C:\\COMMON\\*.TXT")}))
            return false;
        for (std::size_t entry = 0; entry < kEntriesPerRound; ++entry) {
            if (!step("next entry", reply, code::kNextSearch, 0, {0, 64, 0, 0, 0, context}, {{1, 64, 6}}) ||
                !check(textOf(reply, 0) == std::string("C:\\COMMON\\") + kCommonFiles[entry], "entry name"))
                return false;
        }
        return step("close search", reply, code::kCloseSearch, 0, {context});
    }

    bool step(const char* what, Reply& reply, std::uint32_t functionCode, std::uint32_t modifier,
              std::vector<std::uint32_t> arguments, std::vector<OutputRequest> outputs = {},
              std::vector<InputBuffer> inputs = {}) {
        const Request request{netclient::kKindReplyWithCount, ++identifier_, functionCode, modifier,
                              std::move(arguments), std::move(outputs), std::move(inputs)};
        std::optional<Reply> answer;
        if (connection_.send(netclient::buildRequestFrame(request))) answer = connection_.receive();
        if (!answer) return check(false, std::string(what) + ": no reply");
        reply = std::move(*answer);
        char status[64];
        std::snprintf(status, sizeof status, ": status %8.8X", reply.status);
        return check(reply.identifier == request.identifier, std::string(what) + ": identifier") &&
               check(reply.status == kSuccess, what + std::string(status));
    }

    bool check(bool holds, const std::string& what) {
        if (!holds) faults_.add(node_, what);
        return holds;
    }

    int node_;
    LoadNode& connection_;
    Faults& faults_;
    std::uint32_t identifier_ = 0;
};

class Load : public HubTest {
protected:
    Load() {
        raiseDescriptorLimit();
        for (const char* name : kCommonFiles) diskFile(std::string("COMMON/") + name, name);
        diskFile("COMMON/BIG.DAT", std::string(kBigFileSize, 'b'));
        start();
    }

    // What the allocator holds apart from the lines of the event history,
    // which come and go with the events of the load.
    std::size_t bytesBesideEventHistory() {
        std::size_t bytes = serverAllocator().bytesInUse();
        for (const std::string& line : server->events().history()) bytes -= line.size();
        return bytes;
    }

    void runNode(int node, std::counting_semaphore<kLoginsAtOnce>& logins, StartLine& startLine, Faults& faults) {
        LoadNode connection;
        bool connected = false;
        if (logins.try_acquire_for(kLoadPatience)) {
            connected = connection.connect(server->port());
            logins.release();
        }
        startLine.arrive();
        if (!connected) return faults.add(node, "cannot log in");
        startLine.waitUntilOpen();

        NodeWork work(node, connection, faults);
        const Ending ending = endingOf(node);
        const int rounds = ending == Ending::Orderly ? kRounds : kRounds / 2;
        for (int round = 0; round < rounds; ++round)
            if (!work.round(round)) return;
        work.end(ending);
    }
};

TEST_F(Load, TwoHundredNodesLeaveTheServerAsTheyFoundIt) {
    // The server as the load finds it: at rest after serving one node. Just
    // after its start a descriptor may still be open for a moment (once in
    // about a hundred runs on a loaded machine), which is not the server's
    // state at rest.
    ASSERT_TRUE(connect());
    ASSERT_TRUE(server->network().waitForActiveConnections(0, kLoadPatience));
    const std::size_t descriptorsBefore = openDescriptors();
    const std::size_t bytesBefore = bytesBesideEventHistory();

    std::counting_semaphore<kLoginsAtOnce> logins(kLoginsAtOnce);
    StartLine startLine;
    Faults faults;
    std::vector<std::thread> nodes;
    for (int node = 0; node < kNodes; ++node)
        nodes.emplace_back([&, node] { runNode(node, logins, startLine, faults); });
    const bool allArrived = startLine.waitForAll(kNodes);
    const std::int32_t servedAtOnce = server->network().activeConnections();
    startLine.open();
    for (std::thread& node : nodes) node.join();

    EXPECT_TRUE(allArrived);
    EXPECT_EQ(servedAtOnce, kNodes);
    EXPECT_EQ(faults.count(), 0) << faults.first();
    ASSERT_TRUE(server->network().waitForActiveConnections(0, kLoadPatience));

    // A new node is served, and finds every node's file free: the channels
    // of the nodes that left abruptly were closed with their connections.
    {
        std::unique_ptr<NetClient> node = connect();
        ASSERT_TRUE(node);
        for (int other = 0; other < kNodes; ++other) {
            Reply opened = call(*node, code::kLookup, 0, {1, 0, 0, 0}, {{4, 4, 1}}, {text(2, fileOf(other))});
            ASSERT_EQ(opened.status, kSuccess) << fileOf(other);
            if (endingOf(other) == Ending::Orderly) {
                EXPECT_EQ(wordOf(opened, 0), kContentSize) << fileOf(other);
            }
        }
        EXPECT_EQ(call(*node, code::kClose, 0, {1, 0}).status, kSuccess);
    }
    ASSERT_TRUE(server->network().waitForActiveConnections(0, kLoadPatience));
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
    EXPECT_EQ(bytesBesideEventHistory(), bytesBefore);
}

}  // namespace
}  // namespace kov::hub::testing
