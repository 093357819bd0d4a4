// The session core in Telnet mode against Debian's telnetd on 127.0.0.1:
// option negotiation with the terminal type, a screen drawn by a real host
// program in VT100 (colours, cursor addressing, line drawing), and typed
// keys that reach a real shell.
#include "peer_fixture.h"
#include "peer_screen_capture.h"

namespace kov::testing {
namespace {

class TelnetPeerTest : public TelnetPeerFixture {
protected:
    TelnetPeerTest() : TelnetPeerFixture("kovgc-peer-telnet") {}

    void SetUp() override {
        connectThrough("shell-login.sh");
        if (connectFailed()) return;
        ASSERT_TRUE(session.runUntil([&] { return session.shows("READY"); }, kPeerLimit)) << session.screenText();
    }

    // The colour index (0-15) of a cell in the default tables.
    int colourIndex(gc::ColourPlane plane, int row, int column) const {
        const gc::LineBuffer& line = session.model().lineAtRow(row);
        return defaultColourIndex(plane == gc::ColourPlane::Foreground ? line.foreground[column]
                                                                       : line.background[column]);
    }
};

TEST_F(TelnetPeerTest, NegotiationSendsTheTerminalTypeAndTheServerEchoes) {
    EXPECT_TRUE(session.connected());
    const std::string terminalType = "\xFF\xFA\x18\x00VT100\xFF\xF0";
    EXPECT_NE(session.sent().find(std::string(terminalType.data(), terminalType.size())), std::string::npos);
    // The server echoes what is typed; the client does not.
    EXPECT_TRUE(session.driver().dataPath().telnet().remoteEcho());
    EXPECT_FALSE(session.driver().dataPath().telnet().localEcho());
    // The login program got the name the client sent (telnetd hands it on in lower case).
    EXPECT_EQ(session.row(0).substr(0, 11), "TERM=vt100 ") << session.screenText();
}

TEST_F(TelnetPeerTest, VT100OutputLeavesItsCharactersAndColours) {
    using gc::ColourPlane;
    // Row 3, column 5 (1-based): bright red (12) on blue (1), then the default 7 on 0.
    EXPECT_EQ(session.row(2).substr(0, 17), "    RED ON BLUE. ");
    for (int column : {4, 14}) {
        EXPECT_EQ(colourIndex(ColourPlane::Foreground, 2, column), 12) << column;
        EXPECT_EQ(colourIndex(ColourPlane::Background, 2, column), 1) << column;
    }
    EXPECT_EQ(colourIndex(ColourPlane::Foreground, 2, 15), 7);
    EXPECT_EQ(colourIndex(ColourPlane::Background, 2, 15), 0);
    // Row 5, column 10: green (2) on black.
    EXPECT_EQ(session.row(4).substr(8, 7), " green ");
    EXPECT_EQ(colourIndex(ColourPlane::Foreground, 4, 9), 2);
    EXPECT_EQ(colourIndex(ColourPlane::Background, 4, 9), 0);
    // Rows 7-9: the box in code page 437 line-drawing glyphs.
    EXPECT_EQ(session.row(6).substr(0, 5), "\xDA\xC4\xC4\xBF ");
    EXPECT_EQ(session.row(7).substr(0, 5), "\xB3  \xB3 ");
    EXPECT_EQ(session.row(8).substr(0, 5), "\xC0\xC4\xC4\xD9 ");
}

TEST_F(TelnetPeerTest, TypedKeysReachTheShellAndItsExitEndsTheSession) {
    const auto startsRow = [&](std::string_view text) {
        return [this, text] {
            for (int r = 0; r < kPeerRows; ++r)
                if (session.row(r).rfind(text, 0) == 0) return true;
            return false;
        };
    };
    ASSERT_TRUE(session.runUntil(startsRow("peer$ "), kPeerLimit)) << session.screenText();
    session.type("echo hi\r");
    // The shell's answer on a row of its own, after the echoed command line.
    const std::string answer = "hi" + std::string(kPeerColumns - 2, ' ');
    ASSERT_TRUE(session.runUntil(startsRow(answer), kPeerLimit)) << session.screenText();
    EXPECT_TRUE(session.shows("peer$ echo hi"));

    session.type("exit\r");
    ASSERT_TRUE(session.runUntil([&] { return session.hostDisconnected(); }, kPeerLimit)) << session.screenText();
    EXPECT_TRUE(session.window().saw("note The server has disconnected"));
    EXPECT_FALSE(session.connected());
    EXPECT_TRUE(session.runUntil([&] { return server.telnetdEnded(); }, kPeerLimit));
}

}  // namespace
}  // namespace kov::testing
