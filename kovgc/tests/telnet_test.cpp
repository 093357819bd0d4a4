// The Telnet layer: negotiation replies and the bytes left for the screen.
#include <gtest/gtest.h>

#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"

namespace kov::test {
namespace {

// Telnet command bytes with the protocol's standard values.
constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, NOP = 241, SE = 240;

// Accepts every reply byte and appends it, so queued holds all replies in order.
struct RecordingUpstream : UpstreamQueue {
    Bytes queued;
    bool queueUpstream(std::uint8_t byte) override {
        queued.push_back(byte);
        return true;
    }
};

// filter returns no byte when the byte belongs to negotiation, so only screen text is collected.
Bytes filterAll(TelnetLayer& telnet, const Bytes& in) {
    Bytes shown;
    for (std::uint8_t byte : in)
        if (auto out = telnet.filter(byte)) shown.push_back(*out);
    return shown;
}

// The terminal-type IS subnegotiation carrying a name.
Bytes terminalType(std::string_view name) {
    return Bytes{IAC, SB, 24, 0} + bytesOf(name) + Bytes{IAC, SE};
}

// The host's terminal-type SEND request.
const Bytes kSendTerminalType = {IAC, SB, 24, 1, IAC, SE};

struct TelnetCase {
    const char* name;
    Bytes host;
    Bytes replies;
    Bytes shown;
};

const TelnetCase kTelnetCases[] = {
    {"do terminal type", {IAC, DO, 24}, {IAC, WILL, 24}, {}},
    {"will suppress go ahead", {IAC, WILL, 3}, {IAC, DONT, 3}, {}},
    {"do unknown option", {IAC, DO, 31}, {IAC, WONT, 31}, {}},
    {"do suppress go ahead", {IAC, DO, 3}, {IAC, DO, 3}, {}},
    {"will binary once", {IAC, WILL, 0, IAC, WILL, 0}, {IAC, DO, 0}, {}},
    {"do binary once", {IAC, DO, 0, IAC, DO, 0}, {IAC, WILL, 0}, {}},
    {"will echo", {IAC, WILL, 1, IAC, WILL, 1}, {IAC, DO, 1}, {}},
    {"do echo while echoing locally", {IAC, DO, 1}, {}, {}},
    {"dont then do echo", {IAC, DONT, 1, IAC, DO, 1}, {IAC, WILL, 1}, {}},
    {"will option above 25", {IAC, WILL, 200}, {IAC, DONT, 200}, {}},
    {"wont and dont get no reply", {IAC, WONT, 5, IAC, DONT, 24}, {}, {}},
    {"nop then text", Bytes{IAC, NOP} + bytesOf("hi"), {}, bytesOf("hi")},
    {"escaped 255", {'a', IAC, IAC, 'b'}, {}, {'a', 0xFF, 'b'}},
    {"other subnegotiation skipped", Bytes{IAC, SB, 31, 0, 80, IAC, IAC, 0, IAC, SE} + bytesOf("ok"), {}, bytesOf("ok")},
    {"terminal type names in turn",
     kSendTerminalType + kSendTerminalType + kSendTerminalType + kSendTerminalType + bytesOf("x"),
     terminalType("VT100") + terminalType("DEC-VT100") + terminalType("UNKNOWN") + terminalType("VT100"),
     bytesOf("x")},
    {"terminal type is", Bytes{IAC, SB, 24, 0} + bytesOf("VT100") + Bytes{IAC, SE, 'y'}, {}, bytesOf("y")},
    {"after IAC a subnegotiation waits for SE", Bytes{IAC, SB, 24, 1, IAC, 'z', SE, 'k'},
     terminalType("VT100"), bytesOf("k")},
};

// Runs each table row as its own test, named by RowName.
class Telnet : public ::testing::TestWithParam<TelnetCase> {};

TEST_P(Telnet, RepliesAndShows) {
    RecordingUpstream upstream;
    TelnetLayer telnet(upstream);
    EXPECT_EQ(filterAll(telnet, GetParam().host), GetParam().shown);
    EXPECT_EQ(upstream.queued, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Table, Telnet, ::testing::ValuesIn(kTelnetCases), RowName());

// A UTF-8 host: "xterm" first, the window size agreed and sent with the
// agreement, again on every change, a 255 in it doubled.
struct WindowSizeCase {
    const char* name;
    Bytes host;
    // Each pair is given to setWindowSize after the host's bytes are filtered.
    std::vector<std::pair<int, int>> sizesAfter;  // columns, rows set after the host's bytes
    Bytes replies;
};

const WindowSizeCase kWindowSizeCases[] = {
    {"agreed and sent at once", {IAC, DO, 31}, {}, Bytes{IAC, WILL, 31, IAC, SB, 31, 0, 80, 0, 25, IAC, SE}},
    {"agreed once", {IAC, DO, 31, IAC, DO, 31}, {}, Bytes{IAC, WILL, 31, IAC, SB, 31, 0, 80, 0, 25, IAC, SE}},
    {"each change follows", {IAC, DO, 31}, {{132, 30}, {132, 30}, {255, 24}},
     Bytes{IAC, WILL, 31, IAC, SB, 31, 0, 80, 0, 25, IAC, SE, IAC, SB, 31, 0, 132, 0, 30, IAC, SE,
           IAC, SB, 31, 0, IAC, IAC, 0, 24, IAC, SE}},
    {"nothing before the host asks", {}, {{100, 30}}, {}},
    {"not after the host's dont", {IAC, DO, 31, IAC, DONT, 31}, {{100, 30}},
     Bytes{IAC, WILL, 31, IAC, SB, 31, 0, 80, 0, 25, IAC, SE}},
    // The host may wait for this answer before it starts the login.
    {"do echo refused once", {IAC, DO, 1, IAC, DO, 1}, {}, Bytes{IAC, WONT, 1}},
    {"xterm first", kSendTerminalType + kSendTerminalType + kSendTerminalType + kSendTerminalType, {},
     terminalType("xterm") + terminalType("VT100") + terminalType("UNKNOWN") + terminalType("xterm")},
};

class TelnetUtf8 : public ::testing::TestWithParam<WindowSizeCase> {};

TEST_P(TelnetUtf8, TellsTheWindowSize) {
    RecordingUpstream upstream;
    TelnetLayer telnet(upstream);
    telnet.setProfile(gc::HostProfile::Utf8);
    telnet.setWindowSize(80, 25);
    filterAll(telnet, GetParam().host);
    for (auto [columns, rows] : GetParam().sizesAfter) telnet.setWindowSize(columns, rows);
    EXPECT_EQ(upstream.queued, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Table, TelnetUtf8, ::testing::ValuesIn(kWindowSizeCases), RowName());

TEST(TelnetFlags, EchoFollowsTheHost) {
    RecordingUpstream upstream;
    TelnetLayer telnet(upstream);
    // Echo starts local. The host's WILL echo moves it to the host, and WONT echo brings it back.
    EXPECT_TRUE(telnet.localEcho());
    filterAll(telnet, {IAC, WILL, 1});
    EXPECT_TRUE(telnet.remoteEcho());
    EXPECT_FALSE(telnet.localEcho());
    filterAll(telnet, {IAC, WONT, 1});
    EXPECT_FALSE(telnet.remoteEcho());
    EXPECT_TRUE(telnet.localEcho());
}

// The host's SE (240) reaches the Telnet layer through the demultiplexer,
// which turns it into 0x13; the text after the terminal-type exchange must
// still be shown.
TEST(TelnetThroughLink, TextAfterTerminalTypeExchangeIsShown) {
    RecordingEvents events;
    TestLink link(events);
    link.sender.setMode(SessionMode::Telnet);
    // After sender.run(), the terminal-type reply queued while filtering appears in events.sent.
    link.host(kSendTerminalType + bytesOf("login: "));
    EXPECT_EQ(filterAll(link.telnet, link.takeScreen()), bytesOf("login: "));
    link.sender.run();
    EXPECT_EQ(events.sent, terminalType("VT100"));
}

}  // namespace
}  // namespace kov::test
