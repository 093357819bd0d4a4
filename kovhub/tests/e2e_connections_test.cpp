// Two connections meeting in the file system, and connections that end
// abruptly.
#include "common/file_status.h"
#include "kovhub/tests/e2e_fixture.h"
#include "tools/kovnetclient/frames.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

class TwoNodes : public HubTest {
protected:
    // start() leaves accounting off; connect() returns nullptr on failure, so each test first
    // asserts that both connections exist.
    TwoNodes() {
        start();
        first = connect();
        second = connect();
    }
    std::unique_ptr<NetClient> first, second;
};

TEST_F(TwoNodes, RangeLocksAndShareModesHoldBetweenConnections) {
    ASSERT_TRUE(first && second);
    diskFile("SHARED.DAT", std::string(1000, 's'));
    // Each connection opens the same file on its own channel 1.
    ASSERT_EQ(call(*first, code::kLookup, 0, {1, 0}, {}, {text(2, "C:\\SHARED.DAT")}).status, kSuccess);
    ASSERT_EQ(call(*second, code::kLookup, 0, {1, 0}, {}, {text(2, "C:\\SHARED.DAT")}).status, kSuccess);
    ASSERT_EQ(call(*first, code::kLock, 0, {1, 0, 100}).status, kSuccess);
    // Offset 50 falls inside first's locked 0–99, while offset 100 on the next line starts just
    // past it.
    EXPECT_EQ(call(*second, code::kLock, 0, {1, 50, 10}).status, kLockFailed);
    // Writing into a range another connection has locked is refused.
    EXPECT_EQ(call(*second, code::kByteWrite, 0, {1, 0, 1, 10}, {}, {data(2, "x")}).status, kAccessDenied);
    EXPECT_EQ(call(*second, code::kLock, 0, {1, 100, 10}).status, kSuccess);

    // An exclusive create against a shared open, both ways.
    EXPECT_EQ(call(*second, code::kCreate, 0, {2, 0}, {}, {text(2, "C:\\SHARED.DAT")}).status, kAccessDenied);
    ASSERT_EQ(call(*first, code::kCreate, 0, {2, 0}, {}, {text(2, "C:\\ALONE.DAT")}).status, kSuccess);
    EXPECT_EQ(call(*second, code::kLookup, 0x01, {3, 0}, {}, {text(2, "C:\\ALONE.DAT")}).status, kAccessDenied);
    EXPECT_EQ(diskContent("SHARED.DAT"), std::string(1000, 's'));
}

// The current directory is one for the whole server.
TEST_F(TwoNodes, DefaultDirectoryOfOneIsSeenByTheOther) {
    ASSERT_TRUE(first && second);
    diskFile("PLACE/HERE.TXT", "here");
    std::vector<std::uint32_t> words(20, 0);
    const char path[] = "C:\\PLACE";
    // The path is copied with its terminating NUL into the zeroed 80 bytes of argument words.
    std::memcpy(words.data(), path, sizeof path);
    ASSERT_EQ(call(*first, code::kDefaultDirectory, 0, words).status, kSuccess);
    // second looks up a relative name, which resolves against the directory that first set.
    Reply read = call(*second, code::kLookup, 0x01, {1, 0, 0, 0}, {{4, 4, 1}}, {text(2, "HERE.TXT")});
    EXPECT_EQ(read.status, kSuccess);
    EXPECT_EQ(wordOf(read, 0), 4u);
}

// A connection that ends in the middle of a frame is over: its channels are
// closed, so its exclusive hold on a file is gone.
TEST_F(TwoNodes, ConnectionDroppedMidFrameClosesItsChannels) {
    ASSERT_TRUE(first && second);
    ASSERT_EQ(call(*first, code::kCreate, 0, {1, 0}, {}, {text(2, "C:\\HELD.DAT")}).status, kSuccess);
    ASSERT_EQ(call(*second, code::kLookup, 0, {1, 0}, {}, {text(2, "C:\\HELD.DAT")}).status, kAccessDenied);

    // A 512-byte block write whose frame is sent only halfway before the connection is closed.
    std::vector<std::uint8_t> frame = netclient::buildRequestFrame(
        {netclient::kKindReplyWithCount, 99, code::kBlockWrite, 0, {1, 0, 512, 0}, {}, {data(2, std::string(512, 'w'))}});
    ASSERT_TRUE(first->sendBytes(std::span(frame).first(frame.size() / 2)));
    first->close();
    // Waits, bounded by kPatience, until only second's connection remains.
    ASSERT_TRUE(server->network().waitForActiveConnections(1, kPatience));

    // first's exclusive hold on HELD.DAT no longer blocks second.
    EXPECT_EQ(call(*second, code::kLookup, 0, {1, 0}, {}, {text(2, "C:\\HELD.DAT")}).status, kSuccess);
    EXPECT_EQ(diskContent("HELD.DAT"), "");  // the half frame wrote nothing
}

TEST_F(TwoNodes, StoppingTheServerEndsConnectionsAndClosesFiles) {
    ASSERT_TRUE(first && second);
    ASSERT_EQ(call(*first, code::kCreate, 0, {1, 0}, {}, {text(2, "C:\\OPEN.DAT")}).status, kSuccess);
    server->stop();
    EXPECT_EQ(server->network().activeConnections(), 0);
    EXPECT_TRUE(first->serverClosed());
    // Its exclusive hold is gone with it.
    HubServer again(DataDirectory(root.at("data")), drives, processServices());
    // Port 0 takes any free port.
    ASSERT_TRUE(again.start({"127.0.0.1", 0}));
    NetClient node;
    ASSERT_EQ(node.connect("127.0.0.1", again.port()), 0);
    node.setReceiveTimeout(kPatience);
    again.configuration().setAccounting(false);
    std::optional<Reply> login = node.login("NODE", {});
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, kLoginAccepted);
    // OPEN.DAT, which first created before the stop, can be created again on the new server.
    EXPECT_EQ(call(node, code::kCreate, 0, {1, 0}, {}, {text(2, "C:\\OPEN.DAT")}).status, kSuccess);
}

}  // namespace
}  // namespace kov::hub::testing
