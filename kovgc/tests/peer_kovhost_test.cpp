// The session core against the scripted Kov-32 host on 127.0.0.1, with the
// real connection threads: host bytes that change routing act at the byte
// that makes the change, keys reach the host in the order they were typed,
// and a host that stops reading never holds up the tick.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "common/posix_io.h"
#include "kovgc/tests/link_test_names.h"
#include "peer_session.h"
#include "tools/kovhost/scripted_host.h"

namespace kov::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kLimit = 10s;
constexpr std::size_t kSessionStartSize = 30;

struct HostCase {
    const char* name;
    bool telnet;
    std::vector<Bytes> segments;   // host output, each sent once the last is shown
    std::vector<PcKey> keys;   // then typed within one tick
    std::vector<std::string> rows; // rows 1, 2, ... as shown (first columns)
    Bytes client;                  // all the client sent, after any session start record
    std::string printed;           // "kovterm1.prn" once the printer has closed
};

const HostCase kHostCases[] = {
    // ESC [ 5 i of the host's screen language sends what follows to the
    // printer; E3 brings the screen back.
    {"kovterm printer on and off", false,
     {{0x1B, 0x5B, 0x35, 0x69, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0xE3, 0x0D, 0x0A, 0x6F, 0x6B},
      {0x0D, 0x0A, 0x6D, 0x6F, 0x72, 0x65}},
     {}, {"    ", "ok  ", "more"}, {}, "hello"},
    // The Telnet command is answered in Telnet mode, and then the switch to
    // Kov-Term mode.
    {"language switch at its byte", true, {{0x1B, 0x5B, 0x31, 0x6D, 0x48, 0x69, 0xFF, 0xFD, 0x18, 0xE7}}, {},
     {"Hi  "}, {0xEB, 0xE3, 0xFF, 0xFB, 0x18}, ""},
    {"keys in typed order", true, {}, {PcKey::Up, PcKey::X}, {}, {0x1B, 0x5B, 0x41, 0x78}, ""},
};

class HostTable : public ::testing::TestWithParam<HostCase> {
protected:
    PeerSession session;
    kovhost::ScriptedHost host;

    Bytes clientSent(std::size_t from) {
        const std::vector<std::uint8_t> all = host.received();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    bool rowsShow(const std::vector<std::string>& rows, std::size_t count) {
        for (std::size_t r = 0; r < count; ++r)
            if (session.row(static_cast<int>(r)).substr(0, rows[r].size()) != rows[r]) return false;
        return true;
    }
};

TEST_P(HostTable, HostAndClientBytes) {
    const HostCase& row = GetParam();
    ASSERT_EQ(host.listen(), 0);
    session.driver().printer().setTarget(PrinterTarget::NumberedFiles);
    session.start("127.0.0.1:" + std::to_string(host.port()), row.telnet);
    ASSERT_TRUE(host.waitForClient(kLimit));
    ASSERT_TRUE(session.runUntil([&] { return session.connected(); }, kLimit));
    const std::size_t start = row.telnet ? 0 : kSessionStartSize;
    ASSERT_TRUE(host.waitForReceived(start, kLimit));

    for (std::size_t segment = 0; segment < row.segments.size(); ++segment) {
        ASSERT_TRUE(host.send(row.segments[segment]));
        // Each segment ends with its row's text; the next waits for it.
        const std::size_t shown = std::min(row.rows.size(), segment + 2);
        session.runUntil([&] { return rowsShow(row.rows, shown) && session.driver().dataPath().receivePath().ring.empty(); },
                         2s);
    }
    for (PcKey key : row.keys) session.stroke(key);
    ASSERT_TRUE(session.runUntil([&] { return clientSent(start).size() >= row.client.size(); }, kLimit));
    session.runUntilSettled(50ms, kLimit);

    for (std::size_t r = 0; r < row.rows.size(); ++r)
        EXPECT_EQ(session.row(static_cast<int>(r)).substr(0, 5), (row.rows[r] + "     ").substr(0, 5)) << session.screenText();
    EXPECT_EQ(clientSent(start), row.client);
    session.driver().printer().shutDown();
    const auto& files = session.outputs().files;
    const auto printed = files.find("kovterm1.prn");
    EXPECT_EQ(printed == files.end() ? "" : printed->second, row.printed);
}

INSTANTIATE_TEST_SUITE_P(Table, HostTable, ::testing::ValuesIn(kHostCases), test::RowName());

// A listener whose one client is accepted and not read from until asked,
// with a small receive buffer, so that the client's socket fills.
class DeafHost {
public:
    DeafHost() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int small = 4096;
        ::setsockopt(listener_.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(listener_.get(), 1) == 0 &&
            ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    std::uint16_t port() const { return port_; }
    bool accept() {
        client_.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        return static_cast<bool>(client_);
    }
    // Reads what has come, without waiting.
    void readSome(Bytes& into) {
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t count = ::recv(client_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
            if (count <= 0) return;
            into.insert(into.end(), chunk, chunk + count);
        }
    }

private:
    UniqueFd listener_;
    UniqueFd client_;
    std::uint16_t port_ = 0;
};

// The host stops reading while the client has packets and keys to send:
// the sender keeps what the socket does not take, ticks go on, and once the
// host reads again every byte arrives, the keys last and in order.
TEST(DeafHostTest, SendingNeverWaitsAndLosesNothing) {
    DeafHost host;
    ASSERT_NE(host.port(), 0);
    PeerSession session;
    session.start("127.0.0.1:" + std::to_string(host.port()));
    ASSERT_TRUE(host.accept());
    ASSERT_TRUE(session.runUntil([&] { return session.connected(); }, kLimit));

    Sender& sender = session.driver().dataPath().sender();
    const Bytes packet(4000, 'p');
    // Packets until the socket stops taking bytes: the sender then holds
    // the rest of its burst.
    std::size_t packets = 0;
    for (; packets < 20000 && sender.unsentBytes() == 0; ++packets) {
        ASSERT_EQ(sender.queuePacket(packet, false), kSuccess);
        while (sender.packetSending() && sender.unsentBytes() == 0) sender.run();
    }
    ASSERT_GT(sender.unsentBytes(), 0u);
    session.type("abc");
    session.runUntil([] { return false; }, 50ms);  // ticks that send nothing
    EXPECT_GT(sender.unsentBytes(), 0u);

    // Once the host reads again, everything the sender produced arrives:
    // every packet byte, and the keys in order (keys go before the rest of
    // a packet, so they may come in the middle of one).
    Bytes received;
    ASSERT_TRUE(session.runUntil(
        [&] {
            host.readSome(received);
            return !sender.packetSending() && sender.unsentBytes() == 0 && received.size() == session.sent().size();
        },
        kLimit));
    EXPECT_EQ(std::count(received.begin(), received.end(), 'p'), static_cast<std::ptrdiff_t>(packets * packet.size()));
    Bytes keys;
    for (std::uint8_t byte : received)
        if (byte >= 'a' && byte <= 'c') keys.push_back(byte);
    EXPECT_EQ(keys, (Bytes{'a', 'b', 'c'}));
}

}  // namespace
}  // namespace kov::testing
