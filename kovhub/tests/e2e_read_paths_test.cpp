// The two ways a read's bytes reach a node: copied through the read's
// buffer, or sent straight from the file. The same requests are served over
// 127.0.0.1 once by a transport that sends from files and once by one that
// does not, and the reply frames must be the same byte for byte, for sizes
// around the page, the gathered-reply limit and the largest buffer, and at
// positions up to and past the end of the file. The data is checked against
// the file's content, generated here from a seed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/drive_table.h"
#include "common/posix_io.h"
#include "common/share_table.h"
#include "common/tests/temp_folder.h"
#include "kovhub/files/confined_file_system.h"
#include "kovhub/files/file_operations.h"
#include "kovhub/log/checked_allocator.h"
#include "kovhub/net/dispatcher.h"
#include "kovhub/net/socket_transport.h"
#include "tools/kovnetclient/frames.h"
#include "tools/kovnetclient/operations.h"

namespace kov::hub::testing {
namespace {

using netclient::Request;
using netclient::Unit;

constexpr std::uint32_t kLargest = net::kDefaultMaxData;
constexpr std::uint32_t kFileSize = kLargest + 4099;

// A socket transport that may be told not to send from files, and counts
// the file pieces it is given.
class PathTransport final : public net::Transport {
public:
    PathTransport(int socket, bool fromFiles) : socket_(socket), fromFiles_(fromFiles) {}
    long receive(std::uint8_t* into, std::size_t size) override { return socket_.receive(into, size); }
    long send(const std::uint8_t* from, std::size_t size) override { return socket_.send(from, size); }
    bool sendsFromFiles() const override { return fromFiles_; }
    bool sendPieces(std::span<const net::SendPiece> pieces) override {
        for (const net::SendPiece& piece : pieces) filePieces += piece.file >= 0;
        return socket_.sendPieces(pieces);
    }
    int filePieces = 0;

private:
    net::SocketTransport socket_;
    bool fromFiles_;
};

class AcceptAll final : public net::LoginDecider {
public:
    Status decide(const net::LoginRequest&) override { return kSuccess; }
};

class NoJobs final : public JobSource {
public:
    std::vector<Job> snapshot() override { return {}; }
};

// A connected pair of TCP sockets on 127.0.0.1.
struct SocketPair {
    SocketPair() {
        UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener.get(), 1), 0);
        EXPECT_EQ(::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
        node.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        EXPECT_EQ(::connect(node.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        server.reset(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    }
    UniqueFd node, server;
};

class ReadPaths : public ::testing::Test {
protected:
    ReadPaths() {
        drives.map('C', root.path());
        std::mt19937 random(20261213);
        content.resize(kFileSize);
        for (std::size_t i = 0; i < content.size(); i += 4) {
            const std::uint32_t word = random();
            content.replace(i, std::min<std::size_t>(4, content.size() - i), reinterpret_cast<const char*>(&word),
                            std::min<std::size_t>(4, content.size() - i));
        }
        root.file("DATA.BIN", content);
    }

    // The reply frames of `requests`, served in order on a connection of
    // their own; `filePieces` counts the pieces sent from the file.
    std::vector<std::vector<std::uint8_t>> serve(const std::vector<Request>& requests, bool fromFiles,
                                                 int& filePieces) {
        SocketPair sockets;
        std::vector<std::vector<std::uint8_t>> replies;
        std::thread reader([&] {
            for (std::size_t i = 0; i < requests.size(); ++i) {
                std::vector<std::uint8_t> frame(4);
                if (!receiveFull(sockets.node.get(), frame.data(), 4)) return;
                frame.resize(net::loadWord(frame.data()));
                if (frame.size() < 4 || !receiveFull(sockets.node.get(), frame.data() + 4, frame.size() - 4)) return;
                replies.push_back(std::move(frame));
            }
        });
        PathTransport transport(sockets.server.get(), fromFiles);
        auto state = operations.beginConnection(0x0100007F);
        net::ServerServices services{login, events, operations, serverAllocator(), net::systemResolver()};
        net::FrameLimits limits;
        net::BlockCache blocks(serverAllocator());
        net::ConnectionContext connection{transport, services, *state, limits, &blocks};
        for (const Request& request : requests)
            EXPECT_EQ(net::dispatchFrame(connection, netclient::buildRequestFrame(request)), net::Next::Serve);
        reader.join();
        operations.endConnection(*state);
        filePieces = transport.filePieces;
        return replies;
    }

    static bool receiveFull(int socket, std::uint8_t* into, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            long n = receiveSome(socket, into + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    kov::testing::TempFolder root;
    std::string content;
    DriveTable drives;
    net::EventSink events;
    NoJobs jobs;
    ShareTable shares;
    RangeLockTable ranges;
    ConfinedFileSystem disk{drives};
    FileOperations operations{FileServices{drives, events, jobs, shares, ranges, disk}};
    AcceptAll login;
};

TEST_F(ReadPaths, RepliesAreTheSameBytesWhetherCopiedOrSentFromTheFile) {
    // Read of `size` bytes at byte `position`, and the bytes it must give.
    struct Read {
        Request request;
        std::uint64_t position;
        std::uint32_t size;
    };
    std::vector<Read> reads;
    std::uint32_t identifier = 0;
    auto add = [&](Unit unit, std::uint32_t size, std::optional<std::uint32_t> at, std::uint64_t position,
                   std::uint32_t kind) {
        Request request = netclient::readRequest(unit, 1, size, at);
        request.kind = kind;
        request.identifier = ++identifier;
        reads.push_back({request, position, size});
    };
    const std::uint32_t sizes[] = {1, 4095, 4096, 4097, 8163, 8164, 8165, 8192, 8193, 12287, 12288, 12289, 65537};
    const std::uint32_t positions[] = {0, 1, 4095, 4096, kFileSize - 8193, kFileSize - 3, kFileSize, kFileSize + 10};
    for (std::uint32_t size : sizes)
        for (std::uint32_t position : positions) add(Unit::Bytes, size, position, position, netclient::kKindReplyWithCount);
    for (std::uint32_t size : {kLargest - 1, kLargest})
        for (std::uint32_t position : {1u, 4096u, kFileSize - 3})
            add(Unit::Bytes, size, position, position, netclient::kKindReplyWithCount);
    for (std::uint32_t size : {8193u, 12288u, 1u << 20}) {
        add(Unit::Blocks, size, 3, 3 * 512, netclient::kKindReplyWithCount);
        add(Unit::Bytes, size, 4095, 4095, netclient::kKindReply);  // no count in the reply's header
    }
    // Reads that go on from the channel's position, and random ones.
    std::uint64_t position = reads.back().position + reads.back().size;
    for (std::uint32_t size : {9000u, 1u << 20, 70000u}) {
        add(Unit::Bytes, size, std::nullopt, position, netclient::kKindReplyWithCount);
        position += size;
    }
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::uint32_t at = random() % (kFileSize + 100);
        add(Unit::Bytes, 1 + random() % (256 << 10), at, at, netclient::kKindReplyWithCount);
    }

    std::vector<Request> requests{netclient::lookupRequest(1, "C:\\DATA.BIN", "", true)};
    for (const Read& read : reads) requests.push_back(read.request);
    int copiedPieces = 0, filePieces = 0;
    const auto copied = serve(requests, false, copiedPieces);
    const auto fromFile = serve(requests, true, filePieces);
    ASSERT_EQ(copied.size(), requests.size());
    ASSERT_EQ(fromFile.size(), requests.size());
    EXPECT_EQ(copiedPieces, 0);
    EXPECT_GT(filePieces, 0);
    EXPECT_TRUE(copied[0] == fromFile[0]);  // the open

    for (std::size_t i = 0; i < reads.size(); ++i) {
        const Read& read = reads[i];
        SCOPED_TRACE("read of " + std::to_string(read.size) + " at " + std::to_string(read.position));
        EXPECT_TRUE(copied[i + 1] == fromFile[i + 1]);
        std::optional<netclient::Reply> reply = netclient::parseReply(fromFile[i + 1]);
        ASSERT_TRUE(reply);
        const std::uint64_t end = std::min<std::uint64_t>(read.position + read.size, kFileSize);
        const std::string expected =
            read.position < kFileSize ? content.substr(read.position, end - read.position) : std::string();
        ASSERT_EQ(reply->buffers.size(), 1u);
        EXPECT_EQ(reply->buffers[0].data.size(), expected.size());
        EXPECT_TRUE(std::string(reply->buffers[0].data.begin(), reply->buffers[0].data.end()) == expected);
        if (read.request.kind == netclient::kKindReplyWithCount) {
            EXPECT_EQ(reply->extra, expected.size());
        }
    }
}

}  // namespace
}  // namespace kov::hub::testing
