// End to end on 127.0.0.1: the client's link and connection against the
// scripted host. The tests pump the link as the tick would, with every wait
// bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "common/posix_io.h"

#include "kovgc/session/connection_posix.h"
#include "kovgc/session/link_status.h"
#include "kovgc/session/receive_decoder.h"
#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"
#include "tools/kovhost/host_link.h"
#include "tools/kovhost/scripted_host.h"

namespace kov::test {
namespace {

using namespace std::chrono_literals;
// Bounds every wait below, so a hung link fails a test instead of blocking it.
constexpr auto kLimit = 10s;

// connectEnded and serverDisconnected set their state under the mutex and wake waiters through the
// condition variable; the test thread reads that state under the same mutex.
struct WireEvents : RecordingEvents, ConnectionEvents {
    // Set by the Wire constructor; sendRaw needs it.
    Connection* connection = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<ConnectOutcome> outcome;
    bool disconnected = false;

    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override {
        const std::size_t taken = connection->sendRaw(bytes);
        // Records only the bytes the socket took, so sent matches what the host can get.
        RecordingEvents::sendRaw(bytes.first(taken));
        return taken;
    }
    void connectEnded(const ConnectOutcome& ended) override {
        std::lock_guard lock(mutex);
        outcome = ended;
        changed.notify_all();
    }
    void serverDisconnected() override {
        std::lock_guard lock(mutex);
        disconnected = true;
        changed.notify_all();
    }
    std::optional<ConnectOutcome> waitForOutcome() {
        std::unique_lock lock(mutex);
        // On timeout the predicate is still false and the empty optional is returned.
        changed.wait_for(lock, kLimit, [&] { return outcome.has_value(); });
        return outcome;
    }
    bool waitForDisconnect() {
        std::unique_lock lock(mutex);
        // Returns the predicate's value, so false means no disconnect within kLimit.
        return changed.wait_for(lock, kLimit, [&] { return disconnected; });
    }
};

// How many bytes the receiver stores for these host bytes.
std::size_t decodedLength(const Bytes& wire) {
    ReceiveDecoder decoder;
    std::size_t length = 0;
    // A fresh decoder sums the copies: count bytes add none, so 0xF8 0x25 'A' gives 5.
    for (std::uint8_t byte : wire) length += static_cast<std::size_t>(decoder.feed(byte).copies);
    return length;
}

// Members are built in order: the link, then the connection that stores into link.receive, then
// the scripted host. screen collects what passes the Telnet layer.
struct Wire : ::testing::Test {
    WireEvents events;
    TestLink link{events};
    Connection connection{link.receive, events};
    kovhost::ScriptedHost host;
    Bytes screen;

    Wire() { events.connection = &connection; }

    void connect(bool telnet) {
        // The sender's mode and the connect request's telnet flag must agree; with the flag false
        // the host first gets the 30-byte session start record.
        link.sender.setMode(telnet ? SessionMode::Telnet : SessionMode::KovTerm);
        // These ASSERTs return from connect only; the test body goes on after a failure here.
        ASSERT_EQ(host.listen(), 0);
        connection.connect({"", "127.0.0.1:" + std::to_string(host.port()), telnet});
        auto outcome = events.waitForOutcome();
        ASSERT_TRUE(outcome);
        ASSERT_EQ(outcome->status, kSuccess);
        ASSERT_TRUE(host.waitForClient(kLimit));
    }

    // One tick's link work; screen bytes go through the Telnet layer in
    // Telnet mode, as the data path's screen stage does.
    void tick() {
        // An empty key list still moves keys already queued upstream, as the tick does.
        link.typeKeys({});
        link.sender.run();
        link.demux.run();
        for (std::uint8_t byte : link.takeScreen()) {
            // The Telnet layer may swallow a byte by giving no value; nothing then reaches screen.
            auto shown = link.sender.mode() == SessionMode::Telnet ? link.telnet.filter(byte) : byte;
            if (shown) screen.push_back(*shown);
        }
    }

    // Ticks with a 1 ms sleep so the receiver and host threads can run, and returns false after
    // kLimit.
    bool pumpUntil(auto done) {
        for (auto end = std::chrono::steady_clock::now() + kLimit; std::chrono::steady_clock::now() < end;) {
            tick();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Sends host bytes and ticks until the link has taken all of them.
    void hostSends(const Bytes& wire) {
        // Counted before sending: the link has taken all the bytes once logged has grown by their
        // decoded length.
        std::size_t expected = events.logged.size() + decodedLength(wire);
        ASSERT_TRUE(host.send(wire));
        ASSERT_TRUE(pumpUntil([&] { return events.logged.size() >= expected; }));
    }

    // What the host got from the client after `skip` bytes, once `count` came.
    Bytes clientSent(std::size_t skip, std::size_t count) {
        // The wait's result is ignored. On timeout this returns whatever came, possibly short, and
        // the caller's comparison fails; min keeps skip in range.
        pumpUntil([&] { return host.received().size() >= skip + count; });
        Bytes all = host.received();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end());
    }
};

TEST_F(Wire, KovTermConnectionStartsWithTheSessionStartRecord) {
    connect(false);
    Bytes expected(30, 0);
    // The same first bytes as buildSessionStart; the rest of the 30 are zero.
    expected[0] = 0x19;
    expected[1] = 0x06;
    expected[4] = 8;
    expected[5] = 25;
    expected[6] = 80;
    ASSERT_TRUE(host.waitForReceived(30, kLimit));
    EXPECT_EQ(host.received(), expected);
}

struct WireCase {
    const char* name;
    bool telnet;
    Bytes host;      // what the host sends first
    Bytes keys;      // then what the user types
    Bytes screen;    // what reaches the interpreter
    Bytes client;    // what the host gets, after any session start record
};

constexpr std::uint8_t IAC = 255, SB = 250, SE = 240;
// A subnegotiation of Telnet option 24 with 1 asks for the terminal type; terminalTypeIs answers
// with 0 and the name.
const Bytes kTerminalTypeSend = {IAC, SB, 24, 1, IAC, SE};
Bytes terminalTypeIs(std::string_view name) { return Bytes{IAC, SB, 24, 0} + bytesOf(name) + Bytes{IAC, SE}; }

// DO 24 gets WILL 24, WILL 3 gets DONT 3, and DO 31 gets WONT 31. Four terminal type requests get
// VT100, DEC-VT100, UNKNOWN, then VT100 again.
const WireCase kWireCases[] = {
    {"run length", false, {0xF8, 0x25, 'A', 0xF9, 'B'}, {}, bytesOf("AAAAABB"), {}},
    {"quoted selector", false, {0xE8, 0xE3, 'z'}, {}, {0xE3, 'z'}, {}},
    {"identification before the next key", false, {0xF5}, bytesOf("k"), {},
     Bytes{0xF4} + bytesOf("M8V3Y%E715T8") + Bytes{0xE3, 'k'}},
    {"announcement in telnet mode", true, {0xE7}, bytesOf("k"), {}, {0xEB, 0xE3, 'k'}},
    {"telnet replies", true, {IAC, 253, 24, IAC, 251, 3, IAC, 253, 31}, {}, {},
     {IAC, 251, 24, IAC, 254, 3, IAC, 252, 31}},
    {"terminal types in turn", true,
     kTerminalTypeSend + kTerminalTypeSend + kTerminalTypeSend + kTerminalTypeSend + bytesOf("ok"), {},
     bytesOf("ok"),
     terminalTypeIs("VT100") + terminalTypeIs("DEC-VT100") + terminalTypeIs("UNKNOWN") + terminalTypeIs("VT100")},
    {"nop then text", true, Bytes{IAC, 241} + bytesOf("hi"), {}, bytesOf("hi"), {}},
    {"typed xoff goes out disguised", true, {}, {0x13}, {}, {0xF0}},
};

class WireTable : public Wire, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireTable, HostAndClientBytes) {
    const WireCase& row = GetParam();
    connect(row.telnet);
    // KovTerm connections start with the 30-byte record, so the host's bytes are compared from
    // there; waiting first makes sure the record has arrived before the host sends.
    std::size_t start = row.telnet ? 0 : 30;
    ASSERT_TRUE(host.waitForReceived(start, kLimit));
    hostSends(row.host);
    link.typeKeys(row.keys);
    // Rows with an empty screen pass at once; the comparison then needs the screen to have stayed
    // empty.
    ASSERT_TRUE(pumpUntil([&] { return screen.size() >= row.screen.size(); }));
    EXPECT_EQ(screen, row.screen);
    EXPECT_EQ(clientSent(start, row.client.size()), row.client);
}

INSTANTIATE_TEST_SUITE_P(Table, WireTable, ::testing::ValuesIn(kWireCases), RowName());

TEST_F(Wire, PacketLineReachesTheCollectorNotTheScreen) {
    connect(false);
    // The packet selector, a packet line ending in CR, the screen selector, then one screen byte.
    hostSends(kovhost::HostOutput().select(kovhost::kSelectPackets).text("D @eg\r").select(kovhost::kSelectScreen).text("y").bytes());
    ASSERT_EQ(events.packetLines.size(), 1u);
    EXPECT_EQ(events.packetLines[0], bytesOf("D @eg"));
    EXPECT_EQ(screen, bytesOf("y"));
}

TEST_F(Wire, GateHoldsTheHostBackWithoutLosingAByte) {
    connect(false);
    // Long runs expand many times in the receiver: more than the rings hold.
    Bytes text;
    // Runs of 100 to 119 equal letters, until there are at least 60000 bytes.
    for (int i = 0; text.size() < 60000; ++i) text.insert(text.end(), 100 + i % 20, static_cast<std::uint8_t>('a' + i % 26));
    ASSERT_TRUE(host.send(kovhost::HostOutput().data(text).bytes()));
    // No tick yet: the receiver fills the receive ring and stops at the gate.
    for (auto end = std::chrono::steady_clock::now() + kLimit;
         !link.receive.gate.isPaused(GateReason::ReceiveRing) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(link.receive.gate.isPaused(GateReason::ReceiveRing));
    // Ticking drains the ring and reopens the gate; the screen must then get every byte in order.
    ASSERT_TRUE(pumpUntil([&] { return screen.size() >= text.size(); }));
    EXPECT_EQ(screen, text);
    EXPECT_EQ(link.receive.overflow.load(), 0u);
}

TEST_F(Wire, HostClosingRaisesTheNoteAndEndsTheConnection) {
    connect(true);
    host.closeClient();
    EXPECT_TRUE(events.waitForDisconnect());
    EXPECT_FALSE(connection.connected());
}

TEST_F(Wire, RefusedConnectIsReportedWithItsError) {
    std::uint16_t port;
    {
        // Its listener closes as it leaves the scope, so a connect to the port it had is refused.
        kovhost::ScriptedHost closed;
        ASSERT_EQ(closed.listen(), 0);
        port = closed.port();
    }
    connection.connect({"", "127.0.0.1:" + std::to_string(port), true});
    auto outcome = events.waitForOutcome();
    ASSERT_TRUE(outcome);
    // The refusal comes through connectEnded, not connect's return, with the socket error kept.
    EXPECT_EQ(outcome->status, link::kHostUnreachable);
    EXPECT_EQ(outcome->socketError, ECONNREFUSED);
    EXPECT_FALSE(connection.connected());
}

TEST_F(Wire, UnusableAddressIsReportedWithoutConnecting) {
    // Port 99999 is above 65535, so parsing fails and the outcome reports kBadArgument.
    connection.connect({"", "127.0.0.1:99999", true});
    auto outcome = events.waitForOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, link::kBadArgument);
}

// A listener on the IPv6 loopback, port 0; none when the machine has no
// IPv6 loopback.
UniqueFd listenOnIpv6Loopback(std::uint16_t& port) {
    // Port 0 lets the system pick; getsockname reads the choice back. Any failure returns an empty
    // UniqueFd, which the caller takes to mean there is no IPv6 loopback.
    UniqueFd listener(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener) return {};
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof address;
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(listener.get(), 1) != 0 ||
        ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    // sin6_port is in network byte order.
    port = ntohs(address.sin6_port);
    return listener;
}

TEST_F(Wire, ConnectsToAnIpv6AddressInBrackets) {
    std::uint16_t port = 0;
    UniqueFd listener = listenOnIpv6Loopback(port);
    if (!listener) GTEST_SKIP() << "no IPv6 loopback here";
    // The brackets around ::1 must be stripped for the connect to reach the listener.
    connection.connect({"", "[::1]:" + std::to_string(port), true});
    auto outcome = events.waitForOutcome();
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->status, kSuccess);
    std::array<pollfd, 1> wait{{{listener.get(), POLLIN, 0}}};
    // Waits at most 10000 ms for the connection to be ready to accept.
    ASSERT_EQ(pollFor(wait, 10000), 1);
    UniqueFd client(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    ASSERT_TRUE(client);
    const Bytes hello{'h', 'i'};
    // Sends straight through the connection, bypassing the sender.
    ASSERT_EQ(connection.sendRaw(hello), 2u);
    std::array<std::uint8_t, 2> got{};
    std::array<pollfd, 1> readable{{{client.get(), POLLIN, 0}}};
    ASSERT_EQ(pollFor(readable, 10000), 1);
    // MSG_WAITALL waits for both bytes rather than returning after the first.
    EXPECT_EQ(::recv(client.get(), got.data(), got.size(), MSG_WAITALL), 2);
    EXPECT_EQ(Bytes(got.begin(), got.end()), hello);
    connection.disconnect();
}

}  // namespace
}  // namespace kov::test
