// The session core as a UTF-8 host's terminal against Debian's telnetd and
// a real shell in a UTF-8 locale: the terminal type, UTF-8 text, tab stops,
// automatic wrap, the window size as the host sees it (at start and after a
// change), a full-screen drawing with tput, and the alternate screen that
// full-screen programs use.
#include <cstdio>
#include <string>

#include "kovgc/emulation/host_profile.h"
#include "peer_fixture.h"

namespace kov::testing {
namespace {

class Utf8PeerTest : public TelnetPeerFixture {
protected:
    Utf8PeerTest() : TelnetPeerFixture("kovgc-peer-utf8") {}

    void SetUp() override {
        connectThrough("utf8-login.sh", gc::HostProfile::Utf8);
        if (connectFailed()) return;
        ASSERT_TRUE(session.runUntil([&] { return rowStarting("peer$ ").has_value(); }, kPeerLimit))
            << session.screenText() << hexOf(session.sent());
    }
    // What the client sent, in hexadecimal: the negotiation, when the host never started.
    static std::string hexOf(const std::string& bytes) {
        std::string out;
        char digits[4];
        for (unsigned char byte : bytes) {
            std::snprintf(digits, sizeof digits, "%02x ", byte);
            out += digits;
        }
        return out;
    }

    // The first row (0-based) that starts with `text`, below `after`.
    std::optional<int> rowStarting(std::string_view text, int after = -1) const {
        for (int r = after + 1; r < session.model().rows(); ++r)
            if (session.row(r).rfind(text, 0) == 0) return r;
        return std::nullopt;
    }

    // Types a command and waits for the prompt after its output; the
    // command's echo is on the row returned.
    int run(const std::string& command) {
        session.type("clear\r");
        EXPECT_TRUE(session.runUntil([&] { return session.row(0).rfind("peer$  ", 0) == 0; }, kPeerLimit))
            << session.screenText();
        session.type(command + "\r");
        EXPECT_TRUE(session.runUntil([&] { return rowStarting("peer$ ", 0).has_value(); }, kPeerLimit))
            << session.screenText();
        return 0;
    }

    char32_t textAt(int row, int column) const {
        return gc::cell_text::codePoint(session.model().lineAtRow(row).text[column]);
    }
};

TEST_F(Utf8PeerTest, TheHostKnowsTheTerminalAsXterm) {
    EXPECT_TRUE(rowStarting("TERM=xterm ").has_value()) << session.screenText();
}

TEST_F(Utf8PeerTest, Utf8TextShowsItsCharacters) {
    run("printf 'x\\342\\206\\222y \\303\\251\\n'");
    // The output row follows the command's echo: x, the arrow, y, é.
    ASSERT_EQ(session.row(1).substr(0, 5), "x\x1Ay \x82") << session.screenText();
    EXPECT_EQ(textAt(1, 1), U'\u2192');
    EXPECT_EQ(textAt(1, 4), U'\u00e9');
}

TEST_F(Utf8PeerTest, TabsStopEveryEightColumns) {
    run("printf 'A\\tB\\n'");
    EXPECT_EQ(session.row(1).substr(0, 10), "A       B ") << session.screenText();
}

TEST_F(Utf8PeerTest, LongLinesWrap) {
    run("printf '%0100d\\n' 7");
    const int columns = session.model().columns();
    EXPECT_EQ(session.row(1).substr(0, 80), std::string(80, '0')) << session.screenText();
    // What did not fit goes on the next row.
    const std::string rest = std::string(99 - columns, '0') + "7";
    EXPECT_EQ(session.row(2).substr(0, rest.size() + 1), rest + " ") << session.screenText();
}

TEST_F(Utf8PeerTest, TheHostHearsTheWindowSizeAndItsChanges) {
    run("stty size");
    const std::string size =
        std::to_string(session.model().rows()) + " " + std::to_string(session.model().columns()) + " ";
    EXPECT_EQ(session.row(1).substr(0, size.size()), size) << session.screenText();

    // The grid changes (as a resize of the window does): the next command sees it.
    session.driver().model().setScreenSize(20, 100);
    run("stty size");
    EXPECT_EQ(session.row(1).substr(0, 7), "20 100 ") << session.screenText();
}

TEST_F(Utf8PeerTest, FullScreenDrawingWithTput) {
    // Row 6 (1-based): "ABCDEF" from column 11, cut after "AB" by el; rows
    // 9 and 10 written, then everything from row 10 on erased by ed.
    run("tput cup 5 10; printf ABCDEF; tput cup 5 12; tput el; tput cup 8 0; printf KEEP; "
        "tput cup 9 0; printf GONE; tput cup 9 0; tput ed; tput cup 12 0");
    EXPECT_EQ(session.row(5).substr(0, 20), std::string(10, ' ') + "AB" + std::string(8, ' '))
        << session.screenText();
    EXPECT_EQ(session.row(8).substr(0, 5), "KEEP ") << session.screenText();
    EXPECT_EQ(session.row(9).substr(0, 5), "     ") << session.screenText();
    EXPECT_TRUE(rowStarting("peer$ ", 11).has_value()) << session.screenText();
}

TEST_F(Utf8PeerTest, TheAlternateScreenLeavesTheShellsScreen) {
    // The hidden word is spelt with an octal escape so the command's echo
    // does not show it.
    run("echo before; tput smcup; printf '\\150idden\\n'; tput rmcup");
    EXPECT_EQ(session.row(1).substr(0, 7), "before ") << session.screenText();
    EXPECT_EQ(session.screenText().find("hidden"), std::string::npos) << session.screenText();
    EXPECT_FALSE(session.model().alternateScreenShown());
}

}  // namespace
}  // namespace kov::testing
