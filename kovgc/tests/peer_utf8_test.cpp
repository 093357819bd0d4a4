// The session core as a UTF-8 host's terminal against Debian's telnetd and
// a real shell in a UTF-8 locale: the terminal type, UTF-8 text, tab stops,
// automatic wrap, the window size as the host sees it (at start and after a
// change), a full-screen drawing with tput, the alternate screen that
// full-screen programs use, the scrollback, and a selection pasted back as
// the same bytes.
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

// Ctrl+C during a command: the host echoes "^C", and its Synch that comes
// with it, urgent data on the connection, shows nothing. (Whether the command
// stops depends on the signals the test runner leaves to its children.)
TEST_F(Utf8PeerTest, CtrlCShowsNothingButItsEcho) {
    session.type("clear\r");
    ASSERT_TRUE(session.runUntil([&] { return session.row(0).rfind("peer$  ", 0) == 0; }, kPeerLimit));
    session.type("sleep 30\r");
    ASSERT_TRUE(session.runUntil([&] { return session.row(0).find("sleep 30") != std::string::npos; }, kPeerLimit));
    for (auto [action, key] : {std::pair{KeyAction::Press, PcKey::LeftCtrl}, {KeyAction::Press, PcKey::C},
                               {KeyAction::Release, PcKey::C}, {KeyAction::Release, PcKey::LeftCtrl}})
        session.driver().keyEvent(action, key);
    EXPECT_TRUE(session.runUntil([&] { return session.row(1).find("^C") != std::string::npos; }, kPeerLimit))
        << session.screenText();
    EXPECT_EQ(session.row(1).substr(0, 3), "^C ") << session.screenText();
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

// Through the host's own printf: a position in origin mode counts from the
// region's top; a 24-bit colour and a 256-colour one are kept as themselves.
TEST_F(Utf8PeerTest, OriginModeAndColoursFromTheHost) {
    run("printf '\\033[5;10r\\033[?6h\\033[2;3HX\\033[?6l\\033[r\\033[12;1H\\033[38;2;1;2;3mQ"
        "\\033[48;5;196mR\\033[m\\033[20;1H'");
    EXPECT_EQ(session.row(5).substr(0, 4), "  X ") << session.screenText();
    EXPECT_EQ(session.row(11).substr(0, 3), "QR ") << session.screenText();
    const gc::LineBuffer& line = session.model().lineAtRow(11);
    EXPECT_EQ(line.foreground[0], gc::rgb(1, 2, 3));
    EXPECT_EQ(line.background[1], gc::rgb(255, 0, 0));
    EXPECT_TRUE(rowStarting("peer$ ", 12).has_value()) << session.screenText();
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

TEST_F(Utf8PeerTest, TheScrollbackKeepsWhatScrolledOff) {
    run("seq 1 60");
    // Every number once and in order, over the lines kept and the screen.
    const gc::Scrollback& kept = session.driver().viewer().scrollback();
    ASSERT_GT(kept.size(), 0);
    std::string shown;
    auto addLine = [&](std::string text) { shown += text.erase(text.find_last_not_of(' ') + 1) + "\n"; };
    for (int line = 0; line < kept.size(); ++line) addLine({kept.line(line).chars.begin(), kept.line(line).chars.end()});
    for (int row = 0; row < session.model().rows(); ++row) addLine(session.row(row));
    std::string numbers;
    for (int n = 1; n <= 60; ++n) numbers += std::to_string(n) + "\n";
    EXPECT_NE(shown.find("seq 1 60\n" + numbers + "peer$"), std::string::npos) << shown;
}

TEST_F(Utf8PeerTest, ASelectionCopiedAndPastedComesBackAsTheSameBytes) {
    run("printf 'caf\\303\\251 \\342\\206\\222 \\344\\270\\255 x\\n'");
    ScreenViewer& viewer = session.driver().viewer();
    viewer.beginSelection(1, 0, gc::SelectBy::Line);
    std::u32string selected = viewer.selectedText();
    while (!selected.empty() && selected.back() == U'\n') selected.pop_back();
    ASSERT_EQ(selected, U"caf\u00e9 \u2192 \u4e2d x");
    // The paste typed into od, which shows the bytes it read.
    session.type("clear\r");
    ASSERT_TRUE(session.runUntil([&] { return session.row(0).rfind("peer$  ", 0) == 0; }, kPeerLimit));
    session.type("od -An -tx1 | tr -d ' \\n'; echo\r");
    ASSERT_TRUE(session.runUntil([&] { return session.row(0).find("echo") != std::string::npos; }, kPeerLimit));
    session.driver().paste(selected + U"\n");
    // Ctrl+D ends od's input.
    for (auto [action, key] : {std::pair{KeyAction::Press, PcKey::LeftCtrl}, {KeyAction::Press, PcKey::D},
                               {KeyAction::Release, PcKey::D}, {KeyAction::Release, PcKey::LeftCtrl}})
        session.driver().keyEvent(action, key);
    EXPECT_TRUE(session.runUntil([&] { return rowStarting("636166c3a920e28692", 0).has_value(); }, kPeerLimit))
        << session.screenText();
    EXPECT_TRUE(rowStarting("636166c3a920e2869220e4b8ad20780a", 0).has_value()) << session.screenText();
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
